/*
 * Finds the player's name and pictures folder by trying sources in order and returning the first
 * usable one. The app's own variables come first, then the system's settings, then a fixed
 * fallback. PicturesFolder gets the home folder from Home and hands the text of user-dirs.dirs to
 * PicturesEntry, which works on text alone and touches no files.
 */
#include "engine/services/DesktopUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// An unset variable and an empty one both give an empty string, so callers need only test empty().
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string DesktopUser::PlayerName(const AppName& app) {
  if (std::string name = app.Environment("PLAYER_NAME"); !name.empty()) return name;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry and then leaves found null, so both are
  // checked. The strings of the entry lie in buffer, so the name must be copied into the result
  // before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    if (found->pw_name && *found->pw_name) return found->pw_name;
  }
  if (std::string name = Environment("USER"); !name.empty()) return name;
  return "Player";
}

std::filesystem::path DesktopUser::Home() {
  if (std::string home = Environment("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return std::filesystem::temp_directory_path();
}

// The first line with a usable value wins. Comment lines don't start with the key and are passed
// over, and a value that begins with neither $HOME nor a slash is skipped while the search goes
// on.
std::filesystem::path DesktopUser::PicturesEntry(const std::string& userDirsText, const std::filesystem::path& home) {
  std::istringstream lines(userDirsText);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // For "$HOME/Images" the rest is "/Images". relative_path removes its leading slash, because
    // joining an absolute path to home would discard home and give "/Images".
    if (value.starts_with("$HOME")) return home / std::filesystem::path(value.substr(5)).relative_path();
    if (value.starts_with("/")) return value;
  }
  return {};
}

std::filesystem::path DesktopUser::PicturesFolder(const AppName& app) {
  if (std::string folder = app.Environment("PICTURES_DIR"); !folder.empty()) return folder;
  if (std::string folder = Environment("XDG_PICTURES_DIR"); !folder.empty()) return folder;
  const std::filesystem::path home = Home();
  std::string configHome = Environment("XDG_CONFIG_HOME");
  const std::filesystem::path config = configHome.empty() ? home / ".config" : std::filesystem::path(configHome);
  // A file that can't be opened, or has no usable entry, falls through to the Pictures folder
  // under home.
  if (std::ifstream in{config / "user-dirs.dirs"}) {
    std::ostringstream text;
    text << in.rdbuf();
    if (auto entry = PicturesEntry(text.str(), home); !entry.empty()) return entry;
  }
  return home / "Pictures";
}

}  // namespace engine
