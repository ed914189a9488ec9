#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class KeyValueStore;
class Resources;
class World;
}  // namespace engine

namespace app {

class TemporaryFolder;

// How a run starts a level: the scene to load, the level of the level table it
// plays as, the difficulty, and a designer's Tiled map from any folder, played
// with the level base as a level scene does (cameras, display, managers) and
// never writing the progress of a real level.
class LevelStart {
 public:
  struct Choice {
    std::string scene;                // empty: from the level, else the project's first scene
    int level = 0;                    // 1 … 50; 0: the one the scene's name gives
    std::string difficulty;           // "easy", "hard", or empty: the stored choice
    std::filesystem::path mapFile;    // a custom map, or empty
  };

  // For a custom map, makes its scene known to `resources` (which must outlive this).
  LevelStart(Choice choice, engine::Resources& resources);
  ~LevelStart();
  LevelStart(LevelStart&&) noexcept;
  LevelStart& operator=(LevelStart&&) noexcept;

  // The scene to load; empty when nothing was chosen (the project's first scene).
  const std::string& SceneName() const { return scene_; }
  // Before the scene loads: the difficulty into the store, where the game reads it.
  void BeforeLoad(engine::KeyValueStore& store) const;
  // After the scene has loaded (its objects awake, none started): the level and
  // the custom map's mark go to the run-wide parameters; a custom map that lacks
  // a piece is refused with one DataError line naming them all.
  void AfterLoad(engine::World& world) const;

  // What a level scene lacks, as "no hero, no key", or empty when it has
  // everything a level needs. A map with a boss may leave the key to it.
  static std::string MissingPieces(const engine::World& world);
  // The store's text for a difficulty given as "easy" or "hard".
  static const char* StoredDifficulty(const std::string& difficulty);
  // "Level07" for 7.
  static std::string LevelSceneName(int level);

 private:
  Choice choice_;
  std::string scene_;
  std::unique_ptr<TemporaryFolder> folder_;  // the custom map's scene file
};

}  // namespace app
