#pragma once
#include <filesystem>
#include <string>

#include "engine/core/AppName.h"

namespace engine {

// Who plays on this desktop and where their pictures go, from the settings in
// the environment.
class DesktopUser {
 public:
  // $<prefix>PLAYER_NAME when set and not empty, else the system user's login
  // name, else "Player".
  static std::string PlayerName(const AppName& app);

  // $<prefix>PICTURES_DIR when set and not empty; else the XDG pictures folder
  // ($XDG_PICTURES_DIR, or its entry in $XDG_CONFIG_HOME/user-dirs.dirs); else
  // ~/Pictures. The folder may not exist yet.
  static std::filesystem::path PicturesFolder(const AppName& app);

  // The XDG_PICTURES_DIR entry of a user-dirs.dirs text, with $HOME expanded;
  // empty when the text has none.
  static std::filesystem::path PicturesEntry(const std::string& userDirsText, const std::filesystem::path& home);

 private:
  static std::filesystem::path Home();
};

}  // namespace engine
