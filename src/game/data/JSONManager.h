#pragma once
#include <string>
#include <string_view>

#include "engine/resources/JsonNode.h"
#include "game/core/Base.h"

namespace engine {
class Resources;
}

namespace game {

// Owns the game's six data tables (tag "JSONManager"). They load when the
// object is created (Awake), so every other component can read them from its
// own Start; readers use the fields directly.
//
// Each table is the resource data/NAME.json found through the engine's
// resources. A missing or malformed resource, or one whose shape the readers
// could not use (a level without an integer "PerfectTime", an achievement
// without "IdGP", a scene whose "Music" is not a clip name, ...), stops the
// start with a DataError naming the resource and the place, so no reader meets a
// missing key later. Optional keys ("Dark", "Fog", "Boss") are not required:
// their absence has a meaning.
class JSONManager : public Base {
 public:
  // The shipped game has 50 levels in worlds of 15.
  static constexpr int kLevelCount = 50;
  static constexpr int kLevelsPerWorld = 15;
  // Indices 0 … 13 are reported; game identifiers exist for 0 … 99.
  static constexpr size_t kAchievementCount = 14;
  static constexpr size_t kMaxTableEntries = 100;

  engine::JsonNode preferences;   // "Preferences_JSON": [{"Key", "Value"}, ...]
  engine::JsonNode menus;         // "Menus_JSON": {scene: {"Music"}}
  engine::JsonNode levels;        // "Levels_JSON": [[level entry, ...] per world]
  engine::JsonNode texts;         // "Texts_JSON": {textId: {"Text": {"EN", "ES"}}}
  engine::JsonNode achievements;  // "Achievements_JSON": [{"Name", "Desc", "Id", "IdGP"}]
  engine::JsonNode leaderboards;  // "Leaderboards_JSON": [{"Desc", "Id", "IdGP"}]

  std::string_view TypeName() const override { return "JSONManager"; }
  void Awake() override;

  // Loads and checks the six tables in the order of the fields. Once per object.
  void InitNodes();
  bool Loaded() const { return loaded; }

  // Loads the resource `resource` (data/<resource>.json) and parses it whole.
  static engine::JsonNode InitNode(const engine::Resources& resources, std::string_view resource);
  static std::string ResourcePath(std::string_view resource) { return "data/" + std::string(resource) + ".json"; }

  // The level table entry of level `levelId` (1 … 50): world ceil(id / 15) − 1,
  // entry id − 1 − 15 × that world. A null node outside 1 … 50.
  engine::JsonNode LevelEntry(int levelId) const;
  static int WorldIndex(int levelId);
  static int EntryIndex(int levelId);

  // The checks InitNodes makes, one table each (for tests and tools).
  static void CheckPreferences(const engine::JsonNode& table);
  static void CheckMenus(const engine::JsonNode& table);
  static void CheckLevels(const engine::JsonNode& table);
  static void CheckTexts(const engine::JsonNode& table);
  static void CheckAchievements(const engine::JsonNode& table);
  static void CheckLeaderboards(const engine::JsonNode& table);

 private:
  bool loaded = false;
};

}  // namespace game
