// Every achievement of the game is earned by playing it: the shipped levels and
// their solutions, the menus and the end-of-level dialog, headless on the
// virtual clock, with scripted game services that keep what the game reports.
// One player's progress runs through each case, level after level, as on a
// device; the candy, bug and boss achievements need the whole game played on
// the hard difficulty and wait until every level is designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/JsonNode.h"
#include "engine/services/RecordingWebBrowser.h"
#include "engine/services/ScriptedGameServices.h"
#include "engine/services/ScriptedRecordingService.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerManager.h"
#include "game/ui/ActionManager.h"
#include "support/EngineParts.h"
#include "support/GameOptions.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SOURCE_ASSETS_DIR;
constexpr int kLevels = 50;
constexpr int kAchievements = 14;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LevelScene(int level) { return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level); }

// The map a level's scene names.
std::string MapOf(int level) {
  const fs::path scene = kAssets / "scenes" / (LevelScene(level) + ".json");
  auto map = engine::JsonNode::Parse(ReadFile(scene), scene.string())["map"].Text();
  return map ? *map : "";
}

std::string AchievementId(int index) {
  const std::string number = std::to_string(index);
  return "00000000-0000-0000-0000-" + std::string(12 - number.size(), '0') + number;
}

// One player: the store, the signed-in game services and a recorder that can
// share, kept across every scene the player visits.
struct Player : testsupport::EngineParts {
  engine::ScriptedGameServices services;
  engine::ScriptedRecordingService recording;
  engine::RecordingWebBrowser browser;
  engine::World world{Services(), Settings(), registry};

  explicit Player(const char* difficulty) : EngineParts(Parts()) {
    Attach(world);
    store.Set("DIFFICULTY", difficulty);
    recording.SetSupported(true);
    recording.SetUploadOnShare(true);
  }
  static testsupport::EngineOptions Parts() {
    testsupport::EngineOptions parts = OnScreen(testsupport::GameOptions({kAssets}));
    parts.clipLengths = false;
    return parts;
  }
  engine::Services Services() {
    engine::Services s = EngineParts::Services();
    s.gameServices = &services;
    s.recording = &recording;
    s.browser = &browser;
    return s;
  }

  template <class T>
  T* Find() const {
    return world.FindObjectOfType<T>();
  }
  void Frame() {
    services.Poll();
    recording.Poll();
    world.Frame();
  }
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // A level started as its button starts it, played with `solution`'s touches
  // (frames counted from the level's first frame) until the door or `limit`.
  bool PlayLevel(int level, const fs::path& solution, int limit = 60 * 120) {
    world.LoadSceneNow(LevelScene(level));
    Find<game::ActionManager>()->SetLevel(level);
    if (!solution.empty()) {
      const std::uint64_t start = world.time.frameCount;
      engine::ScriptedInputSource touches = engine::ScriptedInputSource::Load(solution.string());
      for (const engine::ScriptedInputSource::Event& e : touches.Events())
        input.Add({e.frame + start, e.kind, e.centred, e.position});
    }
    return RunUntil([&] { return Completed(); }, limit);
  }
  bool Completed() const {
    auto* level = Find<game::GameManager>();
    return level && level->starScore > 0;
  }
  std::set<int> Earned() const {
    std::set<int> earned;
    for (const std::string& id : services.ReportedAchievements())
      for (int i = 0; i < kAchievements; ++i)
        if (id == AchievementId(i)) earned.insert(i);
    return earned;
  }
};

}  // namespace

TEST(AchievementsInPlay, DyingOnHardEarnsTheFirstDeathAndTheThousandth) {
  Player player("crunchy");
  // Level 46 with no touch: the hero runs into the first pit.
  player.world.LoadSceneNow(LevelScene(46));
  player.Find<game::ActionManager>()->SetLevel(46);
  auto deaths = [&] { return std::stoi("0" + player.store.Get("DEATHSHARD")); };
  ASSERT_TRUE(player.RunUntil([&] { return deaths() >= 1; }, 60 * 30));
  player.Frame();  // the report's answer
  EXPECT_EQ(player.Earned(), std::set<int>{0});
  // Then the restart button, again and again: each press costs the hero's life.
  while (deaths() < 1000) {
    const int before = deaths();
    player.Find<game::ActionManager>()->PerformAction("ResetGame", 0);
    ASSERT_TRUE(player.RunUntil([&] { return deaths() > before; }, 60 * 10)) << before;
  }
  player.Frame();
  EXPECT_EQ(player.Earned(), (std::set<int>{0, 13}));
}

TEST(AchievementsInPlay, TheFiftiethVisitToTheMainMenuEarnsItsAchievement) {
  Player player("milky");
  auto* actions = [&] {
    player.world.LoadSceneNow("MainMenu");
    return player.Find<game::ActionManager>();
  }();
  ASSERT_NE(actions, nullptr);
  auto plays = [&] { return std::stoi("0" + player.store.Get("PLAYS")); };
  player.Frame();
  while (plays() < 50) {
    const int before = plays();
    // to the level selection and back, as the menu's buttons do
    player.Find<game::ActionManager>()->PerformAction("GoToLevelSelect", 0);
    ASSERT_TRUE(player.RunUntil([&] { return player.world.SceneName() == "LevelSelect"; }, 120));
    player.Find<game::ActionManager>()->PerformAction("GoToMainMenu", 0);
    ASSERT_TRUE(player.RunUntil([&] { return player.world.SceneName() == "MainMenu" && plays() > before; }, 120));
    EXPECT_EQ(player.Earned().count(11), plays() >= 50 ? 1u : 0u) << plays();
  }
  player.Frame();
  EXPECT_EQ(player.Earned(), std::set<int>{11});
}

TEST(AchievementsInPlay, SharingTheClipOfAFinishedLevelEarnsTheRecordingAchievement) {
  Player player("milky");
  ASSERT_TRUE(player.PlayLevel(50, kAssets / "levels" / (MapOf(50) + ".solution")));
  EXPECT_EQ(player.Earned().count(12), 0u);
  player.Find<game::ActionManager>()->PerformAction("ShareRecording", 0);
  ASSERT_TRUE(player.RunUntil([&] { return player.store.Get("REPLAY") == "1"; }, 120));
  player.Frame();
  EXPECT_EQ(player.Earned(), std::set<int>{12});
}

TEST(AchievementsInPlay, EveryLevelsSolutionOnHardEarnsTheCandyBugAndBossAchievements) {
  for (int level = 1; level <= kLevels; ++level)
    if (MapOf(level) == "LevelDraft") GTEST_SKIP() << LevelScene(level) << " is still the draft map";
  Player player("crunchy");
  std::set<int> candies;
  for (int level = 1; level <= kLevels; ++level) {
    ASSERT_TRUE(player.PlayLevel(level, kAssets / "levels" / (MapOf(level) + ".solution"))) << LevelScene(level);
    if (player.Find<game::GameManager>()->hasCandy) candies.insert(level);
    player.Frame();
  }
  EXPECT_EQ(candies.size(), size_t(kLevels)) << "every solution takes its level's candy bar";
  const std::set<int> earned = player.Earned();
  for (int index = 1; index <= 10; ++index) EXPECT_EQ(earned.count(index), 1u) << "achievement " << index;
  EXPECT_EQ(earned.count(0), 0u) << "a solution lost the hero's only life";
}
