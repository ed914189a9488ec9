#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelWatch.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/Resources.h"

namespace app {

class TemporaryFolder;

// Plays level scenes headless inside this process, as `nubbo --headless` plays
// them (the same services, seed, screen and frame length), fast enough for the
// thousands of runs of the level report. Each run has a fresh store and world.
// A player keeps its parsed files between runs; use one per thread.
class LevelPlayer {
 public:
  struct Run {
    std::string scene;                   // "Level07"
    bool easy = false;                   // "milky" (three lives), else "crunchy" (one)
    engine::ScriptedInputSource touches;
    std::uint64_t maxFrames = 5400;      // undecided after this many frames
    // Keep the lines logged while the scene loads and plays its first frame (a
    // level's warnings). They are taken from the process's log: only while no
    // other player runs.
    bool collectStartLines = false;
    // Checkpoints: the run's state digest (StateDigest::OfRun) after every
    // `checkpointFrames` frames, kept when `recordCheckpoints` is set. Given the
    // checkpoints of an earlier run (`rejoin`), a run that has that run's state
    // at two checkpoints in a row, from frame `rejoinFrom` on, stops there: the
    // rest would be that run again.
    std::uint64_t checkpointFrames = 0;
    bool recordCheckpoints = false;
    const std::vector<std::uint64_t>* rejoin = nullptr;
    std::uint64_t rejoinFrom = 0;
    // Called after each frame with the world and the frame's number (from 0).
    std::function<void(const engine::World&, std::uint64_t)> afterFrame = {};
  };
  struct Played {
    LevelWatch::Result result;
    std::string missingPieces;  // what the scene lacks to be a level (LevelStart::MissingPieces)
    std::vector<std::string> startLines;
    std::vector<std::uint64_t> checkpoints;
    bool rejoined = false;  // stopped where it became the `rejoin` run again
  };

  // Finds files in the roots of `resources`.
  explicit LevelPlayer(const engine::Resources& resources);
  ~LevelPlayer();
  LevelPlayer(const LevelPlayer&) = delete;
  LevelPlayer& operator=(const LevelPlayer&) = delete;

  // Plays until the level's result is decided or maxFrames have run. Bad data throws DataError.
  Played Play(Run run);

  // The frame length of every headless run of a level's solution.
  static constexpr double kFrameSeconds = 1.0 / 60.0;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
