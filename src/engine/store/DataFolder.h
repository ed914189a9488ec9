#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The user's data folder of the app: the platform's per-user data place named after
// the app alone (on Linux $XDG_DATA_HOME/<appFolder>/, usually ~/.local/share/<appFolder>/).
class DataFolder {
 public:
  // The folder, created if missing. Before returning it, a store that earlier versions
  // kept one level deeper (<folder>/<appFolder>/) is moved up once (see MoveOldFiles). Throws
  // StoreError, after one Log::Error line, when the platform has no such folder. When
  // the old store cannot be moved, its folder is returned and the store used there.
  static std::filesystem::path User(std::string_view appFolder, std::string_view storeFileName);

  // Moves every file of the store `storeFileName` (the database, its log and shared
  // memory, its backup, damaged copies set aside) from `oldFolder` into `folder`,
  // the database itself last, so that an interrupted move is finished at the next start
  // and no committed value is left behind. Does nothing when `folder` already has a
  // database (the old one is then left where it is) or `oldFolder` has none. A file that
  // cannot be moved puts back the ones already moved. Returns whether it moved the store.
  static bool MoveOldFiles(const std::filesystem::path& oldFolder, const std::filesystem::path& folder,
                           std::string_view storeFileName);
};

}  // namespace engine
