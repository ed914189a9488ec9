/*
 * Loads the managers from scene data through the real JSON loader and checks that they start,
 * survive a scene change and pass calls on to the platform and the store. The fixture writes two
 * scenes into the temporary assets: one with the managers and one that is empty. Loading the first
 * and running a frame lets the managers start; loading the second shows which objects are kept.
 * The last test needs no world and checks only how identifiers are formed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/JsonSceneLoader.h"
#include "game/core/DontDestroyOnLoad.h"
#include "GameTestWorld.h"

using namespace gametest;
using ::testing::ElementsAre;

namespace {

// The managers as the first scene holds them, written as scene data, so the
// component and field names data uses are the ones registered.
const char* kManagersScene = R"({
  "objects": [
    {"name": "Managers", "components": [{"DontDestroyOnLoad": {"dontDestroyOnLoad": true}}], "children": [
      {"name": "Parameters", "tag": "Parameters", "components": [
        {"Parameters": {"languageSelection": "es", "debugRecording": true, "godMode": true, "achievements": true}}]},
      {"name": "PlatformManager", "tag": "PlatformManager", "components": [{"PlatformManager": {"promoImage": "ui/Promo"}}]},
      {"name": "JSONManager", "tag": "JSONManager", "components": ["JSONManager", "PrefsManager"]},
      {"name": "AudioClipHolder", "tag": "AudioClipHolder", "components": [%HOLDER%]},
      {"id": "sound", "name": "Sound", "components": ["AudioSource"]},
      {"id": "music", "name": "Music", "components": [{"AudioSource": {"music": true, "loop": true}}]},
      {"name": "AudioManager", "tag": "AudioManager", "components": [
        {"AudioManager": {"audioSourceSound": {"ref": "sound"}, "audioSourceMusic": {"ref": "music"}}}]}
    ]},
    {"name": "Loose", "components": [{"DontDestroyOnLoad": {"dontDestroyOnLoad": false}}]},
    {"name": "Menu music", "components": [{"MusicPlayer": {"player": false}}]}
  ]
})";

// The base fixture attaches a loader that merely records names. This one replaces it in the world,
// so loads here really build objects from the files written below.
struct ManagersScene : GameTestWorld {
  engine::JsonSceneLoader sceneLoader{resources};

  ManagersScene() {
    std::string holder;
    // Adds one audio source per clip name, in the order of the name table, with a comma before
    // each entry but the first so the result stays valid JSON.
    for (const char* clip : game::kAudioClipNames)
      holder += std::string(holder.empty() ? "" : ", ") + R"({"AudioSource": {"clip": ")" + clip + "\"}}";
    std::string scene = kManagersScene;
    // The 8 is the length of the marker text, so the two must change together.
    scene.replace(scene.find("%HOLDER%"), 8, holder);
    WriteFile(assets / "scenes/MainMenu.json", scene);
    // An empty scene adds nothing of its own, so whatever is found after loading it was carried
    // over.
    WriteFile(assets / "scenes/LevelSelect.json", R"({"objects": []})");
    world.SetSceneLoader(&sceneLoader);
  }
};

}  // namespace

TEST_F(ManagersScene, ManagersFromSceneDataStartAndOutliveTheScene) {
  world.LoadSceneNow("MainMenu");
  // Loading alone does not run the Start methods; the music and the stored defaults checked below
  // need this frame.
  world.Frame();
  auto* params = world.FindWithTag("Parameters")->GetComponent<game::Parameters>();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->GetLanguageSelection(), game::Base::LanguageSelection::es);
  EXPECT_TRUE(params->godMode);
  EXPECT_TRUE(params->achievements);
  // The scene data does not mention this switch, so it keeps the component's default.
  EXPECT_FALSE(params->leaderboards);
  EXPECT_TRUE(params->GetMusic());  // the first-run default, read at start
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");

  world.LoadSceneNow("LevelSelect");
  ASSERT_NE(world.Find("Managers"), nullptr);
  // Loose carries the keeping component with its switch off, and the menu music object has none,
  // so both go with the scene. The managers stay as children of the one marked root.
  EXPECT_EQ(world.Find("Loose"), nullptr);
  EXPECT_EQ(world.Find("Menu music"), nullptr);
  // The same pointer proves that the instance itself survived and was not rebuilt.
  EXPECT_EQ(world.FindWithTag("Parameters")->GetComponent<game::Parameters>(), params);
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");  // the kept music source plays on
}

TEST_F(ManagersScene, KeptFromTheFirstMomentEvenIfTheSceneChangesBeforeAnyStart) {
  world.LoadSceneNow("MainMenu");
  world.LoadSceneNow("LevelSelect");  // no frame in between: no Start has run
  // Keeping the objects must therefore not depend on a Start method, or a quick scene change would
  // destroy the managers.
  EXPECT_NE(world.Find("Managers"), nullptr);
  EXPECT_NE(world.FindWithTag("AudioManager"), nullptr);
}

TEST_F(ManagersScene, RecordingCallsAreKeptAndLoggedWithTheDebugSwitch) {
  std::vector<std::string> lines;
  // The sink is shared by the whole process and this one writes to a local vector, so the previous
  // sink has to return before the test ends. It is put back ahead of the checks.
  engine::Log::Sink previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  world.LoadSceneNow("MainMenu");
  world.Frame();
  auto* platform = world.FindWithTag("PlatformManager")->GetComponent<game::PlatformManager>();
  // Drops the requests made during start, so the list below holds only the calls of this test.
  platform->ClearRequests();
  platform->StartRecording();
  platform->PauseRecording();
  platform->ResumeRecording();
  platform->ResetRecording();
  platform->ReportAchievement(game::PlatformManager::GameId(7));
  platform->ReportScore(1500, game::PlatformManager::GameId(0));
  engine::Log::SetSink(std::move(previous));
  // Resetting is a stop followed by a start, hence five lines from four recording calls. The two
  // reports are kept as requests but write no log line.
  EXPECT_THAT(lines, ElementsAre("Recording started", "Recording paused", "Recording resumed", "Recording stopped",
                                 "Recording started"));
  EXPECT_THAT(platform->Requests(),
              ElementsAre("StartRecording", "PauseRecording", "ResumeRecording", "StopRecording", "StartRecording",
                          "ReportAchievement 00000000-0000-0000-0000-000000000007",
                          "ReportScore 1500 00000000-0000-0000-0000-000000000000"));
  EXPECT_FALSE(platform->IsAuthenticated());
}

TEST_F(ManagersScene, StoredValuesGoThroughThePlatform) {
  world.LoadSceneNow("MainMenu");
  world.Frame();
  auto* platform = world.FindWithTag("PlatformManager")->GetComponent<game::PlatformManager>();
  EXPECT_EQ(platform->GetValue("REPLAY"), "");
  platform->SetValue("REPLAY", "1");
  EXPECT_EQ(store.Get("REPLAY"), "1");
  // Nothing in the test sets this value; it comes from the default in the preferences table.
  EXPECT_EQ(platform->GetValue("DIFFICULTY"), "milky");
}

TEST(PlatformManagerTest, GameIdentifiersAreGuidsBuiltFromTheIndex) {
  EXPECT_EQ(game::PlatformManager::GameId(0), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(game::PlatformManager::GameId(9), "00000000-0000-0000-0000-000000000009");
  // The index is written in decimal digits, so ten ends in 10 and not in the hexadecimal 0a.
  EXPECT_EQ(game::PlatformManager::GameId(10), "00000000-0000-0000-0000-000000000010");
  // Two digits replace two zeros of the padding, so the length stays at 32 digits and 4 hyphens.
  EXPECT_EQ(game::PlatformManager::GameId(99).size(), 36u);
}
