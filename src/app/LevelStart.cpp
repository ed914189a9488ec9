/*
 * Turns a choice of scene, level, map file and difficulty into what the game needs to start there.
 * The constructor settles the scene name and, for a map file, places a generated scene and the map
 * in the resources; BeforeLoad writes the difficulty to the store, and AfterLoad checks and sets
 * up the loaded world. The calls have to come in that order around the load. The object should be
 * kept while its scene may be loaded, as it holds the folder of the generated scene.
 */
#include "app/LevelStart.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "app/TemporaryFolder.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/ui/ActionManager.h"

namespace app {

namespace {

// A custom map plays in the scene a level's own file would give it.
constexpr const char* kLevelBaseScene = "LevelBase";
constexpr const char* kCustomMapName = "CustomMap";
constexpr const char* kBossTags[] = {"Boss01", "Boss02", "Boss03", "Boss04"};

bool HasTagged(const engine::World& world, const char* tag) {
  for (const engine::GameObject* o : world.AllObjects())
    if (o->tag == tag) return true;
  return false;
}

}  // namespace

LevelStart::LevelStart(Choice choice, engine::Resources& resources) : choice_(std::move(choice)) {
  scene_ = !choice_.scene.empty() ? choice_.scene : choice_.level > 0 ? LevelSceneName(choice_.level) : "";
  if (choice_.mapFile.empty()) return;

  std::error_code error;
  if (!std::filesystem::is_regular_file(choice_.mapFile, error))
    throw engine::DataError(choice_.mapFile.string(), "", "no such map file");
  // The map answers to a level's map name and its scene to the level's scene
  // name, so the game's own "repeat level" plays the custom map again.
  scene_ = LevelSceneName(choice_.level > 0 ? choice_.level : 1);
  folder_ = std::make_unique<TemporaryFolder>();
  const std::filesystem::path sceneFile = folder_->Path() / (scene_ + ".json");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // placed. For level 7 it becomes scenes/Level07.json, which includes LevelBase and names the map
  // CustomMap.
  std::ofstream(sceneFile) << "{\"include\": [\"" << kLevelBaseScene << "\"], \"map\": \"" << kCustomMapName << "\"}\n";
  resources.Place("scenes/" + scene_ + ".json", sceneFile);
  resources.Place(std::string("levels/") + kCustomMapName + ".tmj", std::filesystem::absolute(choice_.mapFile));
}

LevelStart::~LevelStart() = default;
LevelStart::LevelStart(LevelStart&&) noexcept = default;
LevelStart& LevelStart::operator=(LevelStart&&) noexcept = default;

std::string LevelStart::LevelSceneName(int level) {
  char name[16];
  // Pads to two digits, so 7 gives "Level07"; a ten-digit number and the terminator just fill the
  // 16 bytes.
  std::snprintf(name, sizeof name, "Level%02d", level);
  return name;
}

const char* LevelStart::StoredDifficulty(const std::string& difficulty) {
  // Any word but "easy" becomes "crunchy". BeforeLoad passes no empty difficulty: it then leaves
  // the stored one alone.
  return difficulty == "easy" ? "milky" : "crunchy";
}

void LevelStart::BeforeLoad(engine::KeyValueStore& store) const {
  if (!choice_.difficulty.empty()) store.Set("DIFFICULTY", StoredDifficulty(choice_.difficulty));
}

void LevelStart::AfterLoad(engine::World& world) const {
  if (!choice_.mapFile.empty()) {
    if (std::string missing = MissingPieces(world); !missing.empty())
      throw engine::DataError(choice_.mapFile.string(), "", "not a playable level: " + missing);
  }
  auto* parameters = world.FindObjectOfType<game::Parameters>();
  // Without Parameters the level number is not handed to the ActionManager either.
  if (!parameters) return;
  if (choice_.level > 0)
    if (auto* actions = world.FindObjectOfType<game::ActionManager>()) actions->SetLevel(choice_.level);
  parameters->customMap = !choice_.mapFile.empty();
}

std::string LevelStart::MissingPieces(const engine::World& world) {
  std::string missing;
  auto lacks = [&missing](const char* piece) { missing += (missing.empty() ? "" : ", ") + std::string(piece); };
  if (!world.FindObjectOfType<game::GameManager>()) lacks("no level controller (the scene does not include LevelBase)");
  if (!HasTagged(world, "Player")) lacks("no hero (an object of class Player)");
  if (!HasTagged(world, "Door")) lacks("no door (an object of class Door)");
  bool boss = false;
  for (const char* tag : kBossTags) boss = boss || HasTagged(world, tag);
  // A boss takes the place of the key, so a level with any boss tag passes without one, and a
  // level with neither is reported as lacking the key.
  if (!boss && !HasTagged(world, "Key")) lacks("no key (an object of class Key)");
  if (!HasTagged(world, "Terrain")) lacks("no tile layer named \"Terrain\" with solid tiles");
  return missing;
}

}  // namespace app
