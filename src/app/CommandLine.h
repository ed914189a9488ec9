#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/LevelStart.h"

namespace app {

// What the player or a script asked for on the command line.
struct RunOptions {
  bool headless = false;
  std::string scene;              // empty: the project's first scene
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::string inputFile;          // scripted touches (headless)
  std::string recordFile;         // save the touches of this run as a replay
  std::string screenshotFile;     // PNG of the last frame
  std::string dataDir;            // where the store lives
  std::uint64_t seed = 1;
  int width = 1280, height = 720;
  bool sizeGiven = false;         // --size: the window keeps it, whatever the store remembers
  bool fullscreen = false;
  bool vsync = true;
  int fps = 60;                   // window: frame-rate cap; headless: a frame is 1/fps s on the virtual clock
  int level = 0;                  // 1 … 50: start this level (0: none chosen)
  std::string difficulty;         // "easy", "hard", or empty: the stored choice
  std::string mapFile;            // a Tiled map from any folder, played as a level
  std::string traceFile;          // per-frame record of the hero and the level's events
  bool debugDraw = false;
  bool help = false;

  LevelStart::Choice Level() const { return {scene, level, difficulty, mapFile}; }
};

class CommandLine {
 public:
  // Throws std::invalid_argument with a one-line message for bad flags.
  static RunOptions Parse(int argc, const char* const* argv);
  static std::string Help();
  // The levels of the game.
  static constexpr int kLevelCount = 50;
};

}  // namespace app
