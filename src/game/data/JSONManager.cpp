/*
 * Loads six JSON tables through the engine's resources and checks the shape of each one right
 * after it is parsed. Awake starts the pass, and the first failed check ends it with an exception
 * that carries the file and the node path. The small Require helpers do the checking, and the
 * static Check methods combine them per table. Level ids are turned into a world index and an
 * entry index, which both the look-up and the level check rely on.
 */
#include "game/data/JSONManager.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {

[[noreturn]] void Fail(const engine::JsonNode& node, const std::string& what) {
  throw engine::DataError(node.File(), node.Path(), what);
}

// A leaf the readers take as text: a string, or a number (read as its decimal text).
void RequireText(const engine::JsonNode& parent, std::string_view key) {
  // A missing key is reported at the parent, which does have a place in the file, while a value of
  // the wrong kind is reported at the value itself.
  const engine::JsonNode node = parent[key];
  if (node.IsNull()) Fail(parent, "missing \"" + std::string(key) + "\"");
  if (!node.IsString() && !node.IsNumber()) Fail(node, "expected a text");
}

int RequireInt(const engine::JsonNode& parent, std::string_view key) {
  const engine::JsonNode node = parent[key];
  if (node.IsNull()) Fail(parent, "missing \"" + std::string(key) + "\"");
  return node.ToInt();  // DataError unless a whole number or a text holding one
}

void OptionalText(const engine::JsonNode& parent, std::string_view key) {
  const engine::JsonNode node = parent[key];
  if (!node.IsNull() && !node.IsString() && !node.IsNumber()) Fail(node, "expected a text");
}

// Both bounds are inclusive. Callers pass SIZE_MAX when the table has no upper limit.
void RequireArray(const engine::JsonNode& table, size_t minSize, size_t maxSize) {
  if (!table.IsArray()) Fail(table, "expected an array");
  if (table.Size() < minSize)
    Fail(table, "expected at least " + std::to_string(minSize) + " entries, found " + std::to_string(table.Size()));
  if (table.Size() > maxSize)
    Fail(table, "expected at most " + std::to_string(maxSize) + " entries, found " + std::to_string(table.Size()));
}

// Callers run this before they look up keys, so an entry of the wrong kind is reported as such and
// not as a missing key.
void RequireObject(const engine::JsonNode& node) {
  if (!node.IsObject()) Fail(node, "expected an object");
}

}  // namespace

void JSONManager::Awake() { InitNodes(); }

void JSONManager::InitNodes() {
  if (loaded) return;
  const engine::Resources* resources = world().GetServices().resources;
  if (!resources) FailData("the world has no resources to load the data tables from");
  preferences = InitNode(*resources, "Preferences_JSON");
  CheckPreferences(preferences);
  menus = InitNode(*resources, "Menus_JSON");
  CheckMenus(menus);
  levels = InitNode(*resources, "Levels_JSON");
  CheckLevels(levels);
  texts = InitNode(*resources, "Texts_JSON");
  CheckTexts(texts);
  achievements = InitNode(*resources, "Achievements_JSON");
  CheckAchievements(achievements);
  leaderboards = InitNode(*resources, "Leaderboards_JSON");
  CheckLeaderboards(leaderboards);
  // Set only after all six tables have passed. If a load or check throws, the flag stays false and
  // another call starts again from the first table.
  loaded = true;
}

engine::JsonNode JSONManager::InitNode(const engine::Resources& resources, std::string_view resource) {
  const std::string path = ResourcePath(resource);
  return engine::JsonNode::Parse(resources.ReadText(path), path);
}

// Rounds up, then makes the result zero-based: level 15 gives 29 / 15 - 1 = 0, level 16 gives 30 /
// 15 - 1 = 1, and level 50 gives 64 / 15 - 1 = 3.
int JSONManager::WorldIndex(int levelId) { return (levelId + kLevelsPerWorld - 1) / kLevelsPerWorld - 1; }

// Position inside the world, from 0: level 16 gives 16 - 1 - 15 = 0 and level 50 gives 50 - 1 - 45
// = 4.
int JSONManager::EntryIndex(int levelId) { return levelId - 1 - kLevelsPerWorld * WorldIndex(levelId); }

engine::JsonNode JSONManager::LevelEntry(int levelId) const {
  // Keeps bad ids away from the casts below: id 0 would give world -1, which becomes a huge
  // size_t.
  if (levelId < 1 || levelId > kLevelCount) return {};
  return levels[size_t(WorldIndex(levelId))][size_t(EntryIndex(levelId))];
}

void JSONManager::CheckPreferences(const engine::JsonNode& table) {
  RequireArray(table, 0, SIZE_MAX);
  for (size_t i = 0; i < table.Size(); ++i) {
    const engine::JsonNode entry = table[i];
    RequireObject(entry);
    RequireText(entry, "Key");
    // RequireText has already accepted the node as a string or number, so its text can be
    // dereferenced here. An empty "Value" is accepted, an empty "Key" is not.
    if (entry["Key"].Text()->empty()) Fail(entry["Key"], "empty key");
    RequireText(entry, "Value");
  }
}

void JSONManager::CheckMenus(const engine::JsonNode& table) {
  RequireObject(table);
  for (const std::string& scene : table.Keys()) {
    const engine::JsonNode entry = table[scene];
    RequireObject(entry);
    RequireText(entry, "Music");
    const std::string music = *entry["Music"].Text();
    // An empty name passes without a clip look-up. Any other name must be one that
    // AudioClipFromName knows.
    if (!music.empty() && !AudioClipFromName(music))
      Fail(entry["Music"], "\"" + music + "\" is not a clip name");
  }
}

void JSONManager::CheckLevels(const engine::JsonNode& table) {
  const int worlds = WorldIndex(kLevelCount) + 1;
  RequireArray(table, size_t(worlds), SIZE_MAX);
  for (int w = 0; w < worlds; ++w) {
    // The last world is shorter: with 50 levels in worlds of 15, w = 3 leaves min(15, 50 - 45) = 5
    // entries. Surplus worlds or entries are allowed but not checked.
    const int levelsHere = std::min(kLevelsPerWorld, kLevelCount - kLevelsPerWorld * w);
    const engine::JsonNode worldNode = table[size_t(w)];
    RequireArray(worldNode, size_t(levelsHere), SIZE_MAX);
    for (int i = 0; i < levelsHere; ++i) {
      const engine::JsonNode entry = worldNode[size_t(i)];
      RequireObject(entry);
      if (RequireInt(entry, "PerfectTime") < 0) Fail(entry["PerfectTime"], "must not be negative");
      if (RequireInt(entry, "PerfectScore") <= 0) Fail(entry["PerfectScore"], "must be above 0");
      // Absence is fine for these three, but an object or array in their place is rejected.
      OptionalText(entry, "Dark");
      OptionalText(entry, "Fog");
      OptionalText(entry, "Boss");
    }
  }
}

void JSONManager::CheckTexts(const engine::JsonNode& table) {
  RequireObject(table);
  for (const std::string& id : table.Keys()) {
    const engine::JsonNode text = table[id]["Text"];
    // Tested before RequireObject so that the error names the text id's node and the missing key.
    if (text.IsNull()) Fail(table[id], "missing \"Text\"");
    RequireObject(text);
    RequireText(text, "EN");
    RequireText(text, "ES");
  }
}

void JSONManager::CheckAchievements(const engine::JsonNode& table) {
  // The lower bound covers each index that is reported, 0 to 13. Entries beyond those, up to the
  // maximum, must carry the same four keys.
  RequireArray(table, kAchievementCount, kMaxTableEntries);
  for (size_t i = 0; i < table.Size(); ++i) {
    const engine::JsonNode entry = table[i];
    RequireObject(entry);
    for (const char* key : {"Name", "Desc", "Id", "IdGP"}) RequireText(entry, key);
  }
}

void JSONManager::CheckLeaderboards(const engine::JsonNode& table) {
  RequireArray(table, 1, kMaxTableEntries);
  for (size_t i = 0; i < table.Size(); ++i) {
    const engine::JsonNode entry = table[i];
    RequireObject(entry);
    for (const char* key : {"Desc", "Id", "IdGP"}) RequireText(entry, key);
  }
}

}  // namespace game
