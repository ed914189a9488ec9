#include "engine/store/DataFolder.h"

#include <SDL.h>

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"

namespace engine {

namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path DataFolder::User(std::string_view appFolder, std::string_view storeFileName) {
  // An empty organisation keeps SDL from nesting the app's folder inside one of the same name.
  const std::string appName(appFolder);
  char* pref = SDL_GetPrefPath("", appName.c_str());
  if (!pref) {
    const std::string line = std::string("store: no user data folder: ") + SDL_GetError();
    Log::Error(line);
    throw StoreError(line);
  }
  const std::filesystem::path folder(pref);
  SDL_free(pref);
  // Earlier versions asked for organisation and app both so named: the same folder, one deeper.
  const std::filesystem::path oldFolder = folder / appName;
  const std::string name(storeFileName);
  // A store that could not be moved is used where it is rather than started afresh.
  if (!MoveOldFiles(oldFolder, folder, storeFileName) && !IsFile(folder / name) && IsFile(oldFolder / name))
    return oldFolder;
  return folder;
}

bool DataFolder::MoveOldFiles(const std::filesystem::path& oldFolder, const std::filesystem::path& folder,
                              std::string_view storeFileName) {
  const std::string name(storeFileName);
  const std::filesystem::path oldStore = oldFolder / name;
  if (!IsFile(oldStore)) return false;
  if (IsFile(folder / name)) {
    Log::Info("store: " + oldStore.string() + " left in place; the store in " + folder.string() + " is used");
    return false;
  }
  std::vector<std::filesystem::path> companions;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(oldFolder, error)) {
    const std::string file = entry.path().filename().string();
    if (file != name && file.starts_with(name)) companions.push_back(entry.path());
  }
  if (error) {
    Log::Error("store: cannot read " + oldFolder.string() + " to move its store: " + error.message());
    return false;
  }
  std::filesystem::create_directories(folder, error);
  // The log before the database: a database arriving alone would lose what its log holds.
  companions.push_back(oldStore);
  std::vector<std::filesystem::path> moved;
  for (const auto& from : companions) {
    std::filesystem::rename(from, folder / from.filename(), error);
    if (error) {
      Log::Error("store: cannot move " + from.string() + " to " + folder.string() + ": " + error.message() +
                 "; the store stays in " + oldFolder.string());
      // Back together where they were, so the log is never parted from its database.
      std::error_code ignored;
      for (const auto& file : moved) std::filesystem::rename(folder / file.filename(), file, ignored);
      return false;
    }
    moved.push_back(from);
  }
  std::filesystem::remove(oldFolder, error);  // only when empty; anything else of the player's stays
  Log::Info("store: moved from " + oldFolder.string() + " to " + folder.string());
  return true;
}

}  // namespace engine
