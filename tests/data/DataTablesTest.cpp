// The six data tables the game ships: the shapes and the promises the game's readers
// rely on without checking (levels, unlocks, scene music, texts in both languages).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/JsonNode.h"
#include "engine/resources/Resources.h"

using engine::JsonNode;

namespace {

// The clip names of the game's sound list, in its order.
const std::vector<std::string> kClipNames = {
    "ButtonClick", "Candy",      "NubboBump",    "NubboDash",    "NubboJump",     "NubboLand",    "NubboSlide",
    "NubboSplat",  "NubboSteps", "NubboThrow",   "DoorClose",    "DoorOpen",      "EnemyDeath",   "EnemyExplode",
    "EnemyJump",   "Explosion",  "Key",          "LaserBeam",    "LevelComplete", "MineBeep",     "MusicBoss01",
    "MusicBoss02", "MusicMenu",  "MusicWorld01", "MusicWorld02", "MusicWorld03",  "MusicWorld04", "SawCrush",
    "SawThrow",    "Switch",     "Teleport",     "WallBreak",    "MusicEnding",   "MusicIntro"};

// Levels count from 1, so the loops below run from 1 to 50 inclusive. The number must stay the sum
// of the world sizes, 15 + 15 + 15 + 5, or the lookup by world and index would miss entries or run
// past the last one.
constexpr int kLevels = 50;
// The last level of each world: three worlds end at a multiple of 15, and the short fourth one
// ends at 50.
const std::set<int> kBossLevels = {15, 30, 45, 50};

// Pads to two digits, so 7 gives "Level07" and 12 gives "Level12", the form in which the scene
// table is looked up.
std::string LevelScene(int level) { return std::string("Level") + (level < 10 ? "0" : "") + std::to_string(level); }

// Cuts the text at its commas and keeps empty fields between them: "0,,5" gives three entries. An
// empty text gives none, and a comma at the very end adds none.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> entries;
  std::stringstream stream(text);
  for (std::string entry; std::getline(stream, entry, ',');) entries.push_back(entry);
  return entries;
}

// Digits only, and at least one: a sign, a space, a point or an empty text is refused. Callers ask
// this before std::stoi, which would throw on "abc" and quietly read "12s" as 12.
bool IsDecimal(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A missing text becomes a readable marker instead of an empty optional, so a comparison with
// "yes", a clip name or a number fails and prints it.
std::string TextOf(const JsonNode& node) { return node.Text().value_or("(no text)"); }

class DataTables : public ::testing::Test {
 protected:
  static JsonNode Load(const std::string& name) {
    const engine::Resources resources({SOURCE_ASSETS_DIR});
    const std::string file = "data/" + name + ".json";
    return JsonNode::Parse(resources.ReadText(file), file);
  }

  // The stored defaults, by key.
  static std::optional<std::string> Default(const JsonNode& preferences, const std::string& key) {
    // The first entry with the key wins. The result is empty both when no entry has the key and
    // when the entry has no text value, so callers can't tell the two apart.
    for (size_t i = 0; i < preferences.Size(); ++i)
      if (preferences[i]["Key"].Text() == key) return preferences[i]["Value"].Text();
    return std::nullopt;
  }
};

TEST_F(DataTables, FourWorldsOfFifteenFifteenFifteenAndFiveLevels) {
  const JsonNode levels = Load("Levels_JSON");
  ASSERT_EQ(levels.Size(), 4u);
  EXPECT_EQ(levels[0].Size(), 15u);
  EXPECT_EQ(levels[1].Size(), 15u);
  EXPECT_EQ(levels[2].Size(), 15u);
  EXPECT_EQ(levels[3].Size(), 5u);
}

TEST_F(DataTables, EveryLevelHasItsFlagsAndTargets) {
  const JsonNode levels = Load("Levels_JSON");
  for (int level = 1; level <= kLevels; ++level) {
    // Level numbers start at 1 and indices at 0, hence the - 1: level 15 is world 0, entry 14;
    // level 16 is world 1, entry 0; level 50 is world 3, entry 4.
    const size_t world = static_cast<size_t>((level - 1) / 15);
    const JsonNode entry = levels[world][static_cast<size_t>((level - 1) % 15)];
    SCOPED_TRACE("level " + std::to_string(level));
    // An absent "Boss" would make the level a boss level: ordinary ones must say "".
    ASSERT_TRUE(entry["Boss"].Text().has_value());
    EXPECT_EQ(!entry["Boss"].Text()->empty(), kBossLevels.count(level) == 1);
    // The game compares these exactly: "Yes" would quietly mean "no".
    for (const char* flag : {"Dark", "Fog"}) {
      const std::string value = TextOf(entry[flag]);
      EXPECT_TRUE(value == "yes" || value == "no") << flag << " = " << value;
    }
    const std::string time = TextOf(entry["PerfectTime"]);
    const std::string score = TextOf(entry["PerfectScore"]);
    ASSERT_TRUE(IsDecimal(time)) << time;
    ASSERT_TRUE(IsDecimal(score)) << score;
    // Levels are short: the expected time is in milliseconds, not seconds.
    EXPECT_GE(std::stoi(time), 10000);
    EXPECT_LE(std::stoi(time), 120000);
    // The star ratio divides by it.
    EXPECT_GT(std::stoi(score), 0);
  }
}

TEST_F(DataTables, EveryEntryThatNeedsADefaultHasOneAndMarkersHaveNone) {
  const JsonNode preferences = Load("Preferences_JSON");
  std::set<std::string> keys;
  for (size_t i = 0; i < preferences.Size(); ++i) {
    const std::string key = TextOf(preferences[i]["Key"]);
    // insert reports false for a key already in the set. Default would only ever see the first of
    // two such entries.
    EXPECT_TRUE(keys.insert(key).second) << key << " appears twice";
    EXPECT_TRUE(preferences[i]["Value"].Text().has_value()) << key;
  }
  for (const char* flag : {"MUSIC", "SOUND", "TUTORIALS"}) {
    const auto value = Default(preferences, flag);
    EXPECT_TRUE(value == "yes" || value == "no") << flag;
  }
  const auto difficulty = Default(preferences, "DIFFICULTY");
  EXPECT_TRUE(difficulty == "milky" || difficulty == "crunchy");
  for (const char* counter : {"DEATHSTOTAL", "DEATHSACTUAL", "DEATHSHARD", "BUGSKILLED", "PLAYS", "CANDYTOTAL"})
    EXPECT_EQ(Default(preferences, counter), "0") << counter;
  for (const char* list : {"STAREASY", "STARHARD", "SCOREEASY", "SCOREHARD", "CANDYEASY", "CANDYHARD"}) {
    const auto value = Default(preferences, list);
    ASSERT_TRUE(value.has_value()) << list;
    const std::vector<std::string> entries = SplitList(*value);
    // One entry for each of the 50 levels. The count matters for the next check too, as all_of is
    // true for an empty list.
    EXPECT_EQ(entries.size(), 50u) << list;
    EXPECT_TRUE(std::all_of(entries.begin(), entries.end(), [](const std::string& e) { return e == "0"; })) << list;
  }
  // An absent marker reads as "", which is what "not yet" must look like.
  for (const char* marker : {"BOSS1", "BOSS2", "BOSS3", "BOSS4", "REPLAY"})
    EXPECT_FALSE(Default(preferences, marker).has_value()) << marker;
}

TEST_F(DataTables, UnlockThresholdsStartAtZeroNeverFallAndTwoStarsALevelOpenTheNext) {
  const auto unlock = Default(Load("Preferences_JSON"), "UNLOCK");
  ASSERT_TRUE(unlock.has_value());
  const std::vector<std::string> entries = SplitList(*unlock);
  ASSERT_EQ(entries.size(), 50u);
  int previous = 0;
  // Entry i belongs to level i + 1. Index 0 must be 0, index 1 may ask for 2 stars at most, and
  // index 49, for level 50, for 98 at most.
  for (size_t i = 0; i < entries.size(); ++i) {
    ASSERT_TRUE(IsDecimal(entries[i])) << "entry " << i << ": " << entries[i];
    const int threshold = std::stoi(entries[i]);
    if (i == 0) {
      EXPECT_EQ(threshold, 0);
    }
    EXPECT_GE(threshold, previous) << "level " << i + 1;
    // After the i levels before it with two stars each, level i + 1 is open.
    EXPECT_LE(threshold, 2 * static_cast<int>(i)) << "level " << i + 1;
    previous = threshold;
  }
}

TEST_F(DataTables, EverySceneNamesMusicThatMatchesWhatItsMusicPlayerStarts) {
  const JsonNode menus = Load("Menus_JSON");
  std::vector<std::pair<std::string, std::string>> expected = {{"Splash", "MusicIntro"},     {"MainMenu", "MusicMenu"},
                                                               {"LevelSelect", "MusicMenu"}, {"Options", "MusicMenu"},
                                                               {"About", "MusicMenu"},       {"Ending", "MusicEnding"}};
  for (int level = 1; level <= kLevels; ++level) {
    // Level 16 gives 15 / 15 + 1 = 2 and so "MusicWorld02"; levels 46 to 49 give 4. The boss
    // levels get their world's music first and are overwritten by the two lines below.
    std::string music = "MusicWorld0" + std::to_string((level - 1) / 15 + 1);
    if (level == 15 || level == 45) music = "MusicBoss01";
    if (level == 30 || level == 50) music = "MusicBoss02";
    expected.emplace_back(LevelScene(level), music);
  }
  // Six menu scenes and 50 levels make 56. With each expected scene looked up below, an equal
  // count leaves no room for a scene nobody expects.
  EXPECT_EQ(menus.Size(), expected.size());
  for (const auto& [scene, music] : expected) {
    const std::string named = TextOf(menus[scene]["Music"]);
    EXPECT_EQ(named, music) << scene;
    // Guards the expected names as well: a name that the table and this test spell alike must
    // still be a clip in the list.
    EXPECT_NE(std::find(kClipNames.begin(), kClipNames.end(), named), kClipNames.end()) << scene << ": " << named;
  }
}

TEST_F(DataTables, EveryTextExistsInEnglishAndSpanish) {
  const JsonNode texts = Load("Texts_JSON");
  // Without this an empty table would pass, as the loop would have nothing to check.
  ASSERT_GT(texts.Size(), 0u);
  for (const std::string& id : texts.Keys()) {
    const JsonNode languages = texts[id]["Text"];
    EXPECT_EQ(languages.Keys(), (std::vector<std::string>{"EN", "ES"})) << id;
    for (const char* language : {"EN", "ES"}) {
      const auto text = languages[language].Text();
      EXPECT_TRUE(text.has_value() && !text->empty()) << id << " in " << language;
    }
  }
  // The ids the game's code passes itself (the easy-mode notice and the share post).
  for (const char* id : {"EasyMode", "EasyLimits", "Ok", "SharePostText", "SharePostTitle", "SharePostDesc"})
    EXPECT_TRUE(texts[id]["Text"]["ES"].Text().has_value()) << id;
}

TEST_F(DataTables, FourteenAchievementsAndTheTotalScoreLeaderboard) {
  const JsonNode achievements = Load("Achievements_JSON");
  const JsonNode leaderboards = Load("Leaderboards_JSON");
  EXPECT_EQ(achievements.Size(), 14u);
  // Stops on an empty table, because entry 0 is read at the end.
  ASSERT_GE(leaderboards.Size(), 1u);
  // Identifiers are built from the index, two digits at most.
  EXPECT_LE(leaderboards.Size(), 100u);
  // Both columns go into one set, so an id may not repeat within a column or across the two: 14
  // achievements must yield 28 different ids.
  std::set<std::string> storeIds;
  for (size_t i = 0; i < achievements.Size(); ++i) {
    for (const char* key : {"Name", "Desc", "Id", "IdGP", "NameES", "DescES"}) {
      const auto text = achievements[i][key].Text();
      EXPECT_TRUE(text && !text->empty()) << i << " " << key;
    }
    EXPECT_TRUE(storeIds.insert(TextOf(achievements[i]["Id"])).second) << i;
    EXPECT_TRUE(storeIds.insert(TextOf(achievements[i]["IdGP"])).second) << i;
  }
  for (const char* key : {"Desc", "Id", "IdGP"}) EXPECT_TRUE(leaderboards[0][key].Text().has_value()) << key;
}

}  // namespace
