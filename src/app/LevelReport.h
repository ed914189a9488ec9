#pragma once
#include <string>
#include <vector>

#include "app/LevelWatch.h"
#include "engine/resources/Resources.h"

namespace app {

// The level report: plays the game's levels (or the chosen ones) headless in
// this process, on every core, and measures each against the figures the
// level design guide sets for its world: the length of the solution run, its
// touches, the narrowest timing window of a touch, whether no touch or a
// steady rhythm finishes it, and whether the solution finishes on both
// difficulties without a lost life, taking the candy bar.
//
// The solution is played on both difficulties; timing windows on the hard one
// (one life: a touch's window is where the run still finishes with no life
// lost). No touch and the rhythms are played on the easy one (three lives), the
// more forgiving: if it lets a careless run through, the level is too easy.
class LevelReport {
 public:
  struct Level {
    int id = 0;          // 1 … 50: its row of the level table and its world
    std::string scene;   // "Level07"
    std::string map;     // the Tiled map the scene names
    int world = 1;       // 1 … 4
  };
  struct Figures {
    Level level;
    std::string error;              // bad data, in one line: nothing else was measured
    std::string missingPieces;      // what the map lacks to be a level
    LevelWatch::Result hard, easy;  // the solution on each difficulty
    int touches = 0;
    int narrowestWindow = -1;       // frames; -1 when not measured (no touch, or the solution fails)
    int narrowestTouch = -1;        // its index, from 0
    bool windowCapped = false;      // every window is wider than WindowCap: the narrowest is at least this
    bool finishesUntouched = false;
    std::vector<int> rhythms;       // the periods (frames between taps) that finish it
    std::vector<std::string> objectKinds;
    std::vector<std::string> misses;  // the figures missing their world's, in words
  };
  // What LEVELS.md asks of each world's levels.
  struct WorldFigures {
    double minSeconds, maxSeconds;  // length of the solution run
    int minTouches;
    int minWindow;                  // frames
    int rhythmsAllowedUpToLevel;    // a steady rhythm may finish levels up to this id (0: none)
  };

  static constexpr int kFirstRhythm = 6, kLastRhythm = 60;  // frames between taps
  // How far each way a touch is moved when its window is measured.
  static constexpr int kWindowSearch = 30;
  // Windows are measured exactly up to this many times the world's minimum:
  // beyond, a touch is wide enough and its runs are spared.
  static constexpr int kWindowCapFactor = 2;
  static int WindowCap(int world);

  static const WorldFigures& FiguresOfWorld(int world);
  static int WorldOfLevel(int id);
  // The level scenes 1 … 50, or those of `ids`; each with the map its scene names.
  static std::vector<Level> GameLevels(const engine::Resources& resources, const std::vector<int>& ids = {});
  // Plays and measures every level on `threads` threads (0: one per core).
  // A run with a moved touch that comes back to the solution run's state
  // (LevelPlayer::Run::rejoin) counts as finishing as the solution does, unless
  // `exact`: then every run is played to its end.
  static std::vector<Figures> Measure(const engine::Resources& resources, const std::vector<Level>& levels,
                                      unsigned threads = 0, bool exact = false);
  // Fills `misses` from the other figures.
  static void Judge(Figures& figures);
  // The table, a figure that misses its world's marked with '!', and the misses in words under it.
  static std::string Table(const std::vector<Figures>& figures);
  // The object kinds (Tiled classes) a map's object layers use, sorted.
  static std::vector<std::string> ObjectKinds(const engine::Resources& resources, const std::string& map);
  // Seconds a run of `frames` frames lasts.
  static double Seconds(std::uint64_t frames);
};

}  // namespace app
