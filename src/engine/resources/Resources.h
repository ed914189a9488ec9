#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AppName.h"

namespace engine {

// Named text resources: files under an assets folder, addressed by a relative path
// with '/' separators ("data/Levels.json"). Several roots are searched in order and
// the first that has the file wins, so a folder given by the player or a build can
// override what is installed.
//
// A path that is empty, absolute or has a ".." part is refused with a DataError:
// a resource name never reaches outside the roots.
class Resources {
 public:
  explicit Resources(std::vector<std::filesystem::path> roots);

  // The usual roots, in this order, skipping the ones not set: $<prefix>ASSETS,
  // <folder of the executable>/assets (found through SDL, or from argv0 when SDL
  // cannot tell; argv0 may be null), the installed assets (<install prefix>/share/<app
  // folder>/assets, for an app that names its folder), the source tree's assets.
  // An executable installed under <prefix>/bin uses <prefix>/share/<app folder>/assets
  // instead of the folder beside it, and never the source tree.
  static Resources Default(const char* argv0, const AppName& app = {});

  // The file in the first root that has it; nullopt when none has it.
  std::optional<std::filesystem::path> Find(std::string_view relativePath) const;
  // Whether a root has it: Find without the path.
  bool Has(std::string_view relativePath) const;
  // The whole file as it is stored (bytes unchanged). Throws DataError
  // "<relativePath>: missing asset" when no root has it.
  std::string ReadText(std::string_view relativePath) const;

  const std::vector<std::filesystem::path>& Roots() const { return roots; }

  // Makes `relativePath` name `file`, wherever it lies, ahead of every root: a
  // designer's map from any folder plays as if it were one of the app's own.
  void Place(std::string_view relativePath, const std::filesystem::path& file);

 private:
  // Found files, remembered: sprites are looked up on every animation frame and
  // a file system query each time would cost more than the frame's game logic.
  // Only hits are kept, so a file added later is still found. Shared by copies.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct FoundFiles {
    std::mutex mutex;
    std::unordered_map<std::string, std::filesystem::path, NameHash, std::equal_to<>> paths;
  };
  // The remembered file of a name found before (its name was checked then).
  std::optional<std::filesystem::path> Remembered(std::string_view relativePath) const;
  std::vector<std::filesystem::path> roots;
  std::shared_ptr<FoundFiles> found = std::make_shared<FoundFiles>();
};

}  // namespace engine
