#pragma once
#include <string>
#include <string_view>

namespace engine {

// What the engine knows of the program it runs, given by the app: the window's
// title, the name of its folders (the user's data folder, the installed assets
// under <prefix>/share/) and the prefix of the environment variables that
// override them ("<prefix>DATA_DIR"). An empty one names nothing: no such
// folder is looked for and no variable is read.
struct AppName {
  std::string title;
  std::string folder;
  std::string environmentPrefix;

  // The variable `prefix + name` when this has a prefix and it is set; else "".
  std::string Environment(std::string_view name) const;
};

}  // namespace engine
