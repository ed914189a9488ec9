/*
 * Parses each JSON asset on first request and hands out the stored result afterwards; a failed
 * read or parse throws before anything is stored, so the next request tries again.
 */
#include "engine/scene/AssetJsonCache.h"

#include "engine/resources/Resources.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

bool AssetJsonCache::Exists(const std::string& relativePath) const {
  return files_.count(relativePath) > 0 || resources_.Find(relativePath).has_value();
}

const AssetJsonCache::File& AssetJsonCache::Read(const std::string& relativePath) const {
  auto it = files_.find(relativePath);
  if (it != files_.end()) return it->second;
  std::optional<std::filesystem::path> found = resources_.Find(relativePath);
  std::string path = found ? found->string() : relativePath;
  std::string text = resources_.ReadText(relativePath);
  auto document = std::make_shared<const nlohmann::json>(JsonDocument::Parse(text, path));
  // A map's entries never move, so references returned earlier stay valid as files are added.
  return files_.emplace(relativePath, File{path, std::move(document)}).first->second;
}

}  // namespace engine
