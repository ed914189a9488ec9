/*
 * Checks how the game's data tables and stored preferences are loaded, verified and read.
 * JSONManager reads and checks the six tables when its object wakes; in the first frame
 * PrefsManager writes the defaults that the store lacks, and Parameters takes its settings from
 * the store. That order matters to the tests: components are added to a dormant object, table
 * errors are expected from WakeTree and errors in the defaults from Frame. Tests that damage a
 * table do so in a temporary directory, before anything reads it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonNode.h"
#include "GameTestWorld.h"

using namespace gametest;
using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(JSONManagerTest, LevelTableIndices) {
  // Levels count from 1, worlds and entries from 0, with 15 levels to a world. Level 50 gives 49 /
  // 15 = 3 for the world and the remainder 4 for the entry.
  const struct {
    int level, world, entry;
  } cases[] = {{1, 0, 0}, {14, 0, 13}, {15, 0, 14}, {16, 1, 0}, {30, 1, 14}, {31, 2, 0}, {46, 3, 0}, {50, 3, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(game::JSONManager::WorldIndex(c.level), c.world) << "level " << c.level;
    EXPECT_EQ(game::JSONManager::EntryIndex(c.level), c.entry) << "level " << c.level;
  }
}

TEST(JSONManagerTest, ShippedTablesLoadAndCarryEveryNeededDefault) {
  // The game's own data must pass the same checks as at start.
  engine::Resources shipped({fs::path(SOURCE_ASSETS_DIR)});
  // These calls report a bad table by throwing, which fails the test, so there is no result to
  // compare.
  game::JSONManager::CheckPreferences(game::JSONManager::InitNode(shipped, "Preferences_JSON"));
  game::JSONManager::CheckMenus(game::JSONManager::InitNode(shipped, "Menus_JSON"));
  game::JSONManager::CheckLevels(game::JSONManager::InitNode(shipped, "Levels_JSON"));
  game::JSONManager::CheckTexts(game::JSONManager::InitNode(shipped, "Texts_JSON"));
  game::JSONManager::CheckAchievements(game::JSONManager::InitNode(shipped, "Achievements_JSON"));
  game::JSONManager::CheckLeaderboards(game::JSONManager::InitNode(shipped, "Leaderboards_JSON"));

  const engine::JsonNode prefs = game::JSONManager::InitNode(shipped, "Preferences_JSON");
  // Looks up each required key among the shipped entries. The found flag matters: without it a key
  // missing from the table would pass unnoticed.
  for (const auto& required : game::PrefsManager::RequiredDefaults()) {
    bool found = false;
    for (size_t i = 0; i < prefs.Size(); ++i)
      if (prefs[i]["Key"].Text() == required.key) {
        found = true;
        // The text is dereferenced without a check; CheckPreferences above has already refused
        // entries that have no value.
        EXPECT_TRUE(game::PrefsManager::HasForm(*prefs[i]["Value"].Text(), required.form)) << required.key;
      }
    EXPECT_TRUE(found) << required.key;
  }
}

using JSONManagerWorld = GameTestWorld;

TEST_F(JSONManagerWorld, LoadsTheSixTablesWhenCreated) {
  engine::GameObject& o = Dormant("Data", "JSONManager");
  auto& json = o.AddComponent<game::JSONManager>();
  world.WakeTree(o);  // Awake, before any frame
  ASSERT_TRUE(json.Loaded());
  EXPECT_EQ(json.LevelEntry(16)["PerfectTime"].Text(), "16000");
  EXPECT_EQ(json.LevelEntry(15)["PerfectTime"].Text(), "15000");
  EXPECT_EQ(json.LevelEntry(50)["PerfectScore"].Text(), "15000");  // a number reads as its decimal text
  // A level past the last one gives a null node rather than an error.
  EXPECT_TRUE(json.LevelEntry(51).IsNull());
  EXPECT_EQ(json.menus["MainMenu"]["Music"].Text(), "MusicMenu");
  EXPECT_EQ(json.texts["Ok"]["Text"]["ES"].Text(), "Vale");
  EXPECT_EQ(json.achievements.Size(), 14u);
  EXPECT_EQ(json.leaderboards[0]["IdGP"].Text(), "gp.total");
}

TEST_F(JSONManagerWorld, ComparisonsAreExactAndAnAbsentKeyIsNoText) {
  engine::GameObject& o = Dormant("Data", "JSONManager");
  auto& json = o.AddComponent<game::JSONManager>();
  world.WakeTree(o);
  // "Boss": "" is an ordinary level; no "Boss" key at all reads as a boss level.
  EXPECT_TRUE(json.LevelEntry(1)["Boss"].Text() == "");
  // An absent key gives an empty optional, which equals no string at all. So it differs from ""
  // here, and from "yes" in the checks below.
  EXPECT_FALSE(json.LevelEntry(2)["Boss"].Text() == "");
  EXPECT_FALSE(json.LevelEntry(15)["Boss"].Text() == "");
  // "Yes" is not "yes".
  EXPECT_FALSE(json.LevelEntry(3)["Dark"].Text() == "yes");
  EXPECT_FALSE(json.LevelEntry(1)["Fog"].Text() == "yes");
}

TEST_F(JSONManagerWorld, BadTablesStopTheStartNamingTheResource) {
  // Each case replaces one table and lists the pieces its error must contain: the file, then where
  // in the table or what is wrong. The second Levels_JSON case is not valid JSON, so its message
  // gives a line instead of a path.
  const struct {
    const char* file;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"Levels_JSON", R"([[{"PerfectTime": 1000, "PerfectScore": 10}]])", {"data/Levels_JSON.json", "at least 4"}},
      {"Levels_JSON", "[[", {"data/Levels_JSON.json", "line"}},
      {"Menus_JSON", R"({"MainMenu": {"Music": "MusicMenuu"}})", {"data/Menus_JSON.json", "MainMenu.Music", "MusicMenuu"}},
      {"Menus_JSON", R"({"MainMenu": {}})", {"data/Menus_JSON.json", "MainMenu", "\"Music\""}},
      {"Texts_JSON", R"({"Ok": {"Text": {"EN": "OK"}}})", {"data/Texts_JSON.json", "Ok.Text", "\"ES\""}},
      {"Achievements_JSON", R"([{"Name": "A"}])", {"data/Achievements_JSON.json", "at least 14"}},
      {"Leaderboards_JSON", R"([{"Desc": "Total", "Id": "x"}])", {"data/Leaderboards_JSON.json", "[0]", "\"IdGP\""}},
      {"Preferences_JSON", R"([{"Key": "MUSIC"}])", {"data/Preferences_JSON.json", "[0]", "\"Value\""}},
  };
  for (const auto& c : cases) {
    // Declared in this order so that they go in reverse: the world before the resources it uses,
    // and the directory last.
    TempDir other;
    // Writes a full set of good tables first and then overwrites one, so the broken table is the
    // only possible cause of the error. The other way round the good copy would replace it.
    WriteDataTables(other.path);
    WriteFile(other.path / "data" / (std::string(c.file) + ".json"), c.text);
    engine::Resources roots({other.path});
    engine::World w{engine::Services{&clock, nullptr, nullptr, nullptr, &store, &roots}, engine::ProjectSettings{},
                    registry};
    engine::GameObject& o = w.CreateDormantObject("Data");
    o.AddComponent<game::JSONManager>();
    const std::string error = DataErrorOf([&] { w.WakeTree(o); });
    for (const std::string& part : c.expected) EXPECT_THAT(error, HasSubstr(part)) << c.file << ": " << c.text;
  }
}

TEST_F(JSONManagerWorld, LevelWithoutAnIntegerPerfectScoreIsNamed) {
  std::string levels = LevelsJson();
  // Must match the fixture's text to the letter: if it is not found, replace throws
  // std::out_of_range.
  const std::string target = "\"PerfectScore\": 11600";  // level 16: world 1, entry 0
  levels.replace(levels.find(target), target.size(), "\"PerfectScore\": \"fast\"");
  WriteFile(assets / "data/Levels_JSON.json", levels);
  engine::GameObject& o = Dormant("Data", "JSONManager");
  o.AddComponent<game::JSONManager>();
  EXPECT_THAT(DataErrorOf([&] { world.WakeTree(o); }),
              AllOf(HasSubstr("data/Levels_JSON.json"), HasSubstr("[1][0].PerfectScore")));
}

TEST_F(JSONManagerWorld, MissingResourceIsNamed) {
  fs::remove(assets / "data/Texts_JSON.json");
  // The temporary directory is the only root, so the removed table cannot be found anywhere else.
  engine::Resources onlyTheseTables({assets});
  engine::World w{engine::Services{&clock, nullptr, nullptr, nullptr, &store, &onlyTheseTables},
                  engine::ProjectSettings{}, registry};
  engine::GameObject& o = w.CreateDormantObject("Data");
  o.AddComponent<game::JSONManager>();
  EXPECT_THAT(DataErrorOf([&] { w.WakeTree(o); }), HasSubstr("data/Texts_JSON.json: missing asset"));
}

using PrefsWorld = GameTestWorld;

TEST_F(PrefsWorld, FirstRunWritesEveryDefaultAndNoMarkers) {
  AddManagers();
  world.Frame();
  const auto& keys = prefsManager->GetPrefKeys();
  const auto& defaults = prefsManager->GetPrefDefaults();
  // Keys and defaults are parallel lists. Their sizes are asserted first because the loop indexes
  // both with the same i.
  ASSERT_EQ(keys.size(), 17u);
  ASSERT_EQ(defaults.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.Get(keys[i]), defaults[i]) << keys[i];
  EXPECT_EQ(store.Get("DEATHSHARD"), "0");  // a number in the table is stored as its text
  // The markers have no default, so on a first run they must still read as empty.
  for (const char* marker : {"BOSS1", "BOSS2", "BOSS3", "BOSS4", "REPLAY"}) EXPECT_EQ(store.Get(marker), "") << marker;
}

TEST_F(PrefsWorld, DefaultsNeverOverwriteStoredValues) {
  // Stored before the managers exist, so that they find these values when they start.
  store.Set("DIFFICULTY", "crunchy");
  store.Set("DEATHSTOTAL", "41");
  store.Set("MUSIC", "");  // stored empty reads as absent and gets its default back
  AddManagers();
  world.Frame();
  EXPECT_EQ(store.Get("DIFFICULTY"), "crunchy");
  EXPECT_EQ(store.Get("DEATHSTOTAL"), "41");
  EXPECT_EQ(store.Get("MUSIC"), "yes");
  EXPECT_EQ(parameters->GetDifficulty(), game::Base::Difficulty::crunchy);
}

TEST_F(PrefsWorld, DefaultsAreInBeforeParametersReadThemWhateverTheStartOrder) {
  // Parameters starts first (created first), on an empty store.
  AddManagers();
  world.Frame();
  // These values prove the order. Read from an empty store, music would be off and the difficulty
  // crunchy, since only the exact texts "yes" and "milky" give the results expected here.
  EXPECT_TRUE(parameters->GetMusic());
  EXPECT_TRUE(parameters->GetSound());
  EXPECT_FALSE(parameters->GetTutorials());
  EXPECT_EQ(parameters->GetDifficulty(), game::Base::Difficulty::milky);
}

TEST_F(PrefsWorld, SettingsComparisonsAreExact) {
  // Anything but the exact text falls to the other side: music off, difficulty crunchy. Case
  // counts, and so does the trailing space in "milky ".
  const struct {
    const char* music;
    const char* difficulty;
    bool musicOn;
    game::Base::Difficulty expected;
  } cases[] = {
      {"yes", "milky", true, game::Base::Difficulty::milky},
      {"Yes", "Milky", false, game::Base::Difficulty::crunchy},
      {"no", "crunchy", false, game::Base::Difficulty::crunchy},
      {"YES", "milky ", false, game::Base::Difficulty::crunchy},
  };
  for (const auto& c : cases) {
    store.Set("MUSIC", c.music);
    store.Set("DIFFICULTY", c.difficulty);
    // A new Parameters for each case, with InitValues called directly, so no frame runs that could
    // write defaults over the case's values.
    engine::GameObject& o = Dormant("Probe");
    auto& probe = o.AddComponent<game::Parameters>();
    world.WakeTree(o);
    probe.InitValues();
    EXPECT_EQ(probe.GetMusic(), c.musicOn) << c.music;
    EXPECT_EQ(probe.GetDifficulty(), c.expected) << c.difficulty;
    world.Destroy(o);
  }
}

TEST_F(PrefsWorld, ClearPrefsEmptiesTheStoreBeforeAnyStartThenDefaultsReturn) {
  store.Set("DIFFICULTY", "crunchy");
  store.Set("BOSS1", "1");
  // ZeroList starts with "0,", so dropping two characters and putting "5," in front keeps the list
  // at 50 entries.
  store.Set("SCOREEASY", "5," + ZeroList().substr(2));
  // The flag is set through the callback because the clearing happens in Awake, which has already
  // run by the time AddManagers returns.
  AddManagers([](game::Parameters& p) { p.clearPrefs = true; });
  // Every Awake has run, no Start yet.
  EXPECT_EQ(store.Get("DIFFICULTY"), "");
  EXPECT_EQ(store.Get("BOSS1"), "");
  world.Frame();
  EXPECT_EQ(store.Get("DIFFICULTY"), "milky");
  EXPECT_EQ(store.Get("SCOREEASY"), ZeroList());
  EXPECT_EQ(store.Get("BOSS1"), "");
  EXPECT_EQ(parameters->GetDifficulty(), game::Base::Difficulty::milky);
}

TEST_F(PrefsWorld, MissingOrMalformedRequiredDefaultIsADataError) {
  // Each case swaps the first match of one piece of the default table. The first removes the whole
  // PLAYS entry with its comma, so the JSON stays valid and only the default is missing. The last
  // two spoil the first zero list, STAREASY: one adds an entry that is no number, the other leaves
  // 49 entries.
  const struct {
    std::string from, to;
    std::vector<std::string> expected;
  } cases[] = {
      {",\n  {\"Key\": \"PLAYS\", \"Value\": 0}", "", {"data/Preferences_JSON.json", "no default for \"PLAYS\""}},
      {R"("Value": "milky")", R"("Value": "Milky")", {"data/Preferences_JSON.json", "[3].Value", "DIFFICULTY"}},
      {R"("Value": "yes"})", R"("Value": "on"})", {"[0].Value", "MUSIC"}},
      {ZeroList(), ZeroList() + ",x", {"STAREASY"}},
      {ZeroList(), ZeroList().substr(2), {"STAREASY", "50 decimal integers"}},
  };
  for (const auto& c : cases) {
    std::string prefs = PreferencesJson();
    prefs.replace(prefs.find(c.from), c.from.size(), c.to);
    TempDir other;
    WriteDataTables(other.path);
    WriteFile(other.path / "data/Preferences_JSON.json", prefs);
    engine::Resources roots({other.path});
    engine::World w{engine::Services{&clock, nullptr, nullptr, nullptr, &store, &roots}, engine::ProjectSettings{},
                    registry};
    engine::GameObject& o = w.CreateDormantObject("Data");
    o.tag = "JSONManager";
    o.AddComponent<game::JSONManager>();
    o.AddComponent<game::PrefsManager>();
    w.WakeTree(o);
    // The tables have passed the checks made on waking; the required defaults are judged only when
    // the first frame starts PrefsManager.
    const std::string error = DataErrorOf([&] { w.Frame(); });
    for (const std::string& part : c.expected) EXPECT_THAT(error, HasSubstr(part)) << c.to;
  }
}

// ZeroList has 50 entries, so adding one gives 51 and cutting "0," gives 49, both refused, as is
// an empty entry between commas. An integer needs at least one digit and takes no minus sign.
TEST(PrefsFormTest, ProgressListsHoldExactlyFiftyIntegers) {
  using Form = game::PrefsManager::Form;
  EXPECT_TRUE(game::PrefsManager::HasForm(ZeroList(), Form::progressList));
  EXPECT_FALSE(game::PrefsManager::HasForm(ZeroList() + ",0", Form::progressList));
  EXPECT_FALSE(game::PrefsManager::HasForm(ZeroList().substr(2), Form::progressList));
  EXPECT_FALSE(game::PrefsManager::HasForm("0,,0", Form::progressList));
  EXPECT_FALSE(game::PrefsManager::HasForm("", Form::integer));
  EXPECT_FALSE(game::PrefsManager::HasForm("-1", Form::integer));
  EXPECT_TRUE(game::PrefsManager::HasForm("1000", Form::integer));
}

// A counter or a progress list damaged outside the game is logged once, read as
// absent (it gets its default) and the rest of the store is kept.
TEST_F(PrefsWorld, ADamagedCounterOrListIsLoggedOnceReadAsAbsentAndTheRestKept) {
  // Two damaged values, a counter with a stray letter and a list of 3 entries, beside two sound
  // ones that must survive unchanged.
  store.Set("DEATHSTOTAL", "1x");
  store.Set("STAREASY", "3,2,1");  // a short list
  store.Set("DEATHSACTUAL", "7");
  std::string five = "5";
  for (int i = 1; i < 50; ++i) five += ",5";
  store.Set("SCOREEASY", five);
  std::vector<std::string> lines;
  // SetSink returns the sink it replaces. It has to be put back before the test ends, because this
  // lambda refers to the local lines.
  auto previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  AddManagers();
  world.Frame();
  // The second frame would show a message that is repeated every frame.
  world.Frame();
  engine::Log::SetSink(previous);
  EXPECT_EQ(store.Get("DEATHSTOTAL"), "0");
  EXPECT_EQ(store.Get("STAREASY"), ZeroList());
  EXPECT_EQ(store.Get("DEATHSACTUAL"), "7");
  EXPECT_EQ(store.Get("SCOREEASY"), five);
  // Counts the log lines that name a key. The quotes are part of the search, so a longer key
  // containing the same letters does not count.
  auto mentions = [&](const char* key) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(key) != std::string::npos; });
  };
  EXPECT_EQ(mentions("\"DEATHSTOTAL\""), 1);
  EXPECT_EQ(mentions("\"STAREASY\""), 1);
  EXPECT_EQ(mentions("\"DEATHSACTUAL\""), 0);
}
