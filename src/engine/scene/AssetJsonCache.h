#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Resources;

// Parsed JSON asset files by path relative to assets/ ("prefabs/Saw.json"),
// each read and parsed once: a level instantiates the same templates many times.
class AssetJsonCache {
 public:
  struct File {
    std::string path;  // where it was found, for messages
    std::shared_ptr<const nlohmann::json> document;
  };

  explicit AssetJsonCache(const Resources& resources) : resources_(resources) {}
  bool Exists(const std::string& relativePath) const;
  // Throws DataError for a missing or malformed file.
  const File& Read(const std::string& relativePath) const;

 private:
  const Resources& resources_;
  mutable std::map<std::string, File, std::less<>> files_;
};

}  // namespace engine
