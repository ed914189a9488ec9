#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses the engine's own JSON data files (project settings, scenes, prefabs,
// Tiled maps and tilesets). A malformed file is a DataError naming the file,
// the line and the column, so a designer can go straight to the typo.
//
// The readers below never look at what is not there: a missing key, a value of
// the wrong type or a number that does not fit is a DataError naming the place.
class JsonDocument {
 public:
  static nlohmann::json Parse(std::string_view text, const std::string& fileForErrors);
  // "the text \"fast\"", "the number 1.5", "a list", ... for messages about a value of the wrong type.
  static std::string KindOf(const nlohmann::json& value);
  // As KindOf, and "nothing" for an absent value.
  static std::string KindOf(const nlohmann::json* value);

  // The member `key` of `data`; nullptr when `data` is not an object or has no such member.
  static const nlohmann::json* Find(const nlohmann::json& data, std::string_view key);
  // A finite number that fits a float.
  static float ToFloat(const nlohmann::json* value, const std::string& file, const std::string& place);
  // A whole number that fits an int.
  static int ToInt(const nlohmann::json* value, const std::string& file, const std::string& place);
  static std::string ToText(const nlohmann::json* value, const std::string& file, const std::string& place);
  static bool ToBool(const nlohmann::json* value, const std::string& file, const std::string& place);
};

}  // namespace engine
