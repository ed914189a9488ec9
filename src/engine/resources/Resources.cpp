/*
 * Maps relative asset names to files by searching an ordered list of roots, and reads them.
 * Default gathers the roots; Find checks a name, tries each root and remembers the hit; Has and
 * ReadText build on Find. Place writes straight into the remembered files, which Find consults
 * before the roots. That map is shared by copies of a Resources and is touched only under its
 * mutex.
 */
#include "engine/resources/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/DataError.h"

namespace engine {

namespace {

constexpr const char* kAssetsFolder = "assets";

// Returns an empty path when the folder cannot be told. An argv0 without a slash was usually found
// through PATH and says nothing about its location, so it is not used.
std::filesystem::path ExecutableFolder(const char* argv0) {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path folder(base);
    // SDL hands ownership of the string to the caller; the path has copied it by now.
    SDL_free(base);
    return folder;
  }
  if (argv0 && std::strchr(argv0, '/')) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::weakly_canonical(std::filesystem::absolute(argv0, error), error);
    if (!error) return exe.parent_path();
  }
  return {};
}

// Lexical check only: the name must stay below the root it is joined to.
std::filesystem::path CheckedRelative(std::string_view relativePath) {
  const std::filesystem::path path{std::string(relativePath)};
  if (relativePath.empty()) throw DataError("(empty asset name): not a path under the assets folder");
  // The root tests matter on Windows, where "C:x" and "/x" are not absolute yet would replace part
  // of the root when joined.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
    throw DataError(std::string(relativePath), "", "absolute path; asset names are relative to the assets folder");
  // Compares whole components, so a file called "a..b" passes, while "a/../b" is refused.
  for (const auto& part : path)
    if (part == "..")
      throw DataError(std::string(relativePath), "", "\"..\" in an asset name; it must stay inside the assets folder");
  return path;
}

// Resolves links on both sides and asks whether the real file lies under the real root. A path
// that cannot be resolved counts as outside.
bool LeadsInside(const std::filesystem::path& root, const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
  // A page's assets are unpacked from its one data package, which holds no links (and its
  // compressed files cannot be opened for realpath).
  (void)root, (void)file;
  return true;
#endif
  std::error_code error;
  const std::filesystem::path realRoot = std::filesystem::canonical(root, error);
  if (error) return false;
  const std::filesystem::path realFile = std::filesystem::canonical(file, error);
  if (error) return false;
  // Compares component by component, so "/x/assets2/f" is not taken to be under "/x/assets", as a
  // plain text prefix would have it.
  const auto [rootEnd, fileAt] = std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
  return rootEnd == realRoot.end();
}

}  // namespace

Resources::Resources(std::vector<std::filesystem::path> searchRoots) : roots(std::move(searchRoots)) {}

// The order of the pushes is the order of precedence in Find.
Resources Resources::Default(const char* argv0, const AppName& app) {
  std::vector<std::filesystem::path> candidates;
  if (const std::string env = app.Environment("ASSETS"); !env.empty()) candidates.emplace_back(env);
  const std::filesystem::path exeFolder = ExecutableFolder(argv0);
  bool installedTree = false;
  if (!exeFolder.empty()) {
    // An installed app (<prefix>/bin/<name>) reads its own <prefix>/share/<name>/assets, wherever
    // the prefix was moved to, and nothing from the tree it was built in.
    const std::filesystem::path shared = exeFolder / ".." / "share" / app.folder / kAssetsFolder;
    std::error_code error;
    // A missing folder or a failed query both yield false, which selects the folder beside the
    // executable.
    installedTree = !app.folder.empty() && std::filesystem::is_directory(shared, error);
    candidates.push_back(installedTree ? shared : exeFolder / kAssetsFolder);
  }
#ifdef INSTALL_PREFIX_DIR
  if (!app.folder.empty())
    candidates.push_back(std::filesystem::path(INSTALL_PREFIX_DIR) / "share" / app.folder / kAssetsFolder);
#endif
#ifdef SOURCE_ASSETS_DIR
  if (!installedTree) candidates.emplace_back(SOURCE_ASSETS_DIR);
#endif
  std::vector<std::filesystem::path> unique;
  for (auto& root : candidates) {
    // Normalising turns "/p/bin/../share" into "/p/share", so the same root reached by two routes
    // is searched once, at its earlier position.
    root = root.lexically_normal();
    if (std::find(unique.begin(), unique.end(), root) == unique.end()) unique.push_back(std::move(root));
  }
  return Resources(std::move(unique));
}

// Returns a copy, because a reference could be overwritten by Place once the lock is released.
std::optional<std::filesystem::path> Resources::Remembered(std::string_view relativePath) const {
  std::lock_guard lock(found->mutex);
  if (auto it = found->paths.find(relativePath); it != found->paths.end()) return it->second;
  return std::nullopt;
}

// Asks the map directly first to spare copying a path. The inner scope must end before Find, which
// locks the same non-recursive mutex.
bool Resources::Has(std::string_view relativePath) const {
  {
    std::lock_guard lock(found->mutex);
    if (found->paths.find(relativePath) != found->paths.end()) return true;
  }
  return Find(relativePath).has_value();
}

std::optional<std::filesystem::path> Resources::Find(std::string_view relativePath) const {
  // A remembered name skips both the check and the file system, and this is how a placed file
  // comes ahead of every root.
  if (std::optional<std::filesystem::path> known = Remembered(relativePath)) return known;
  const std::filesystem::path relative = CheckedRelative(relativePath);
  const std::string key(relativePath);
  for (const auto& root : roots) {
    std::filesystem::path candidate = root / relative;
    std::error_code error;
    // Folders and failed queries are passed over, and the search moves on to the next root.
    if (std::filesystem::is_regular_file(candidate, error)) {
      // The text stays below the root; the file it leads to must as well, through any link.
      if (!LeadsInside(root, candidate))
        throw DataError(candidate.string(), "", "leads outside the assets folder " + root.string() + " (a symbolic link?)");
      // Locked only now, so file system queries do not hold up other threads. emplace keeps an
      // entry stored in the meantime.
      std::lock_guard lock(found->mutex);
      found->paths.emplace(key, candidate);
      return candidate;
    }
  }
  return std::nullopt;
}

// The name is checked as in Find, here only for the exception; `file` itself may lie anywhere. An
// earlier hit under this name is replaced.
void Resources::Place(std::string_view relativePath, const std::filesystem::path& file) {
  CheckedRelative(relativePath);
  std::lock_guard lock(found->mutex);
  found->paths.insert_or_assign(std::string(relativePath), file);
}

std::string Resources::ReadText(std::string_view relativePath) const {
  const std::optional<std::filesystem::path> file = Find(relativePath);
  if (!file) throw DataError(std::string(relativePath), "", "missing asset");
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit of `text`, not of `in`, so it reads as an empty string rather
  // than an error.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw DataError(file->string(), "", std::string("cannot read: ") + std::strerror(errno));
  return std::move(text).str();
}

}  // namespace engine
