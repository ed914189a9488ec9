#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses the engine's own JSON data files (project settings, scenes, prefabs,
// Tiled maps and tilesets). A malformed file is a DataError naming the file,
// the line and the column, so a designer can go straight to the typo.
class JsonDocument {
 public:
  static nlohmann::json Parse(std::string_view text, const std::string& fileForErrors);
  // "the text \"fast\"", "the number 1.5", "a list", ... for messages about a value of the wrong type.
  static std::string KindOf(const nlohmann::json& value);
};

}  // namespace engine
