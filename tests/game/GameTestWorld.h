#pragma once
// A headless world with the game's managers, built in code over a temporary
// assets folder (small data tables and sound files written by the test) and a
// store on a temporary file. The source tree's assets come second, for sprites.
// It also builds the display, buttons and level controller of a level in code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "game/audio/AudioManager.h"
#include "game/core/AudioClipEnum.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/PrefsManager.h"
#include "game/services/PlatformManager.h"
#include "support/EngineStack.h"
#include "support/GameOptions.h"
#include "support/TempFolder.h"

namespace gametest {

namespace fs = std::filesystem;

using TempDir = testsupport::TempFolder;

inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A silent 16-bit mono PCM file of the given length.
inline void WriteWav(const fs::path& file, float seconds) {
  constexpr std::uint32_t kRate = 8000;
  const std::uint32_t dataBytes = std::uint32_t(seconds * float(kRate)) * 2;
  std::string bytes;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](std::uint16_t v) { bytes.push_back(char(v & 0xff)); bytes.push_back(char(v >> 8)); };
  bytes += "RIFF";
  u32(36 + dataBytes);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);          // PCM
  u16(1);          // mono
  u32(kRate);
  u32(kRate * 2);  // bytes per second
  u16(2);
  u16(16);
  bytes += "data";
  u32(dataBytes);
  bytes.append(dataBytes, '\0');
  WriteFile(file, bytes);
}

inline std::string ZeroList() {
  std::string list = "0";
  for (int i = 1; i < 50; ++i) list += ",0";
  return list;
}

// The defaults every reader needs, as the shipped table has them.
inline std::string PreferencesJson() {
  std::ostringstream out;
  out << R"([{"Key": "MUSIC", "Value": "yes"}, {"Key": "SOUND", "Value": "yes"}, {"Key": "TUTORIALS", "Value": "no"},
  {"Key": "DIFFICULTY", "Value": "milky"})";
  for (const char* list : {"STAREASY", "STARHARD", "SCOREEASY", "SCOREHARD", "CANDYEASY", "CANDYHARD", "UNLOCK"})
    out << ",\n  {\"Key\": \"" << list << "\", \"Value\": \"" << ZeroList() << "\"}";
  for (const char* counter : {"DEATHSTOTAL", "DEATHSACTUAL", "DEATHSHARD", "BUGSKILLED", "PLAYS", "CANDYTOTAL"})
    out << ",\n  {\"Key\": \"" << counter << "\", \"Value\": 0}";
  out << "]";
  return out.str();
}

inline std::string MenusJson() {
  return R"({"MainMenu": {"Music": "MusicMenu"}, "Level01": {"Music": "MusicWorld01"}, "Splash": {"Music": ""}})";
}

// 50 levels; level L expects L * 1000 ms and L * 100 + 10000 points, so a test
// can tell which entry was read. Level 2 has no "Boss" key, level 3 "Dark": "Yes".
inline std::string LevelsJson() {
  std::ostringstream out;
  out << "[";
  for (int w = 0; w < 4; ++w) {
    out << (w ? ",\n [" : "\n [");
    for (int i = 0; i < (w < 3 ? 15 : 5); ++i) {
      const int id = w * 15 + i + 1;
      out << (i ? ", " : "") << "{";
      if (id != 2) out << "\"Boss\": \"" << (id % 15 == 0 || id == 50 ? "yes" : "") << "\", ";
      out << "\"Dark\": \"" << (id == 3 ? "Yes" : "no") << "\", ";
      out << "\"PerfectTime\": \"" << id * 1000 << "\", \"PerfectScore\": " << id * 100 + 10000 << "}";
    }
    out << "]";
  }
  out << "\n]";
  return out.str();
}

inline std::string TextsJson() { return R"({"Ok": {"Text": {"EN": "OK", "ES": "Vale"}}})"; }

inline std::string AchievementsJson() {
  std::string out = "[";
  for (int i = 0; i < 14; ++i)
    out += std::string(i ? "," : "") + R"({"Name": "A", "Desc": "D", "Id": "ios.)" + std::to_string(i) +
           R"(", "IdGP": "gp.)" + std::to_string(i) + "\"}";
  return out + "]";
}

inline std::string LeaderboardsJson() { return R"([{"Desc": "Total", "Id": "ios.total", "IdGP": "gp.total"}])"; }

inline void WriteDataTables(const fs::path& assets) {
  WriteFile(assets / "data/Preferences_JSON.json", PreferencesJson());
  WriteFile(assets / "data/Menus_JSON.json", MenusJson());
  WriteFile(assets / "data/Levels_JSON.json", LevelsJson());
  WriteFile(assets / "data/Texts_JSON.json", TextsJson());
  WriteFile(assets / "data/Achievements_JSON.json", AchievementsJson());
  WriteFile(assets / "data/Leaderboards_JSON.json", LeaderboardsJson());
}

// The message of the DataError that `run` throws; "(no error)" when it throws none.
inline std::string DataErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "(no error)";
}

// Scene switches only change the world's scene name (and drop unkept objects).
struct NamedSceneLoader final : engine::SceneLoader {
  std::vector<std::string> loaded;
  void LoadScene(engine::World&, const std::string& name) override { loaded.push_back(name); }
  engine::GameObject& Instantiate(engine::World&, const engine::PrefabRef&, engine::Transform*) override {
    throw std::logic_error("no templates in this test");
  }
};

// The world and its services. Tables are written before the world exists, so a
// test can change them in a derived fixture's constructor by rewriting files
// before the managers wake.
struct GameTestWorld : ::testing::Test, testsupport::EngineStack {
  NamedSceneLoader loader;  // scene switches are only recorded (a harness may load through the parts' own)

  game::Parameters* parameters = nullptr;
  game::PlatformManager* platformManager = nullptr;
  game::JSONManager* jsonManager = nullptr;
  game::PrefsManager* prefsManager = nullptr;
  game::AudioManager* audioManager = nullptr;
  engine::AudioSource* soundSource = nullptr;
  engine::AudioSource* musicSource = nullptr;
  game::GameManager* gameManager = nullptr;
  engine::GameObject* pauseDialog = nullptr;
  engine::TextLabel *hudTime = nullptr, *hudScore = nullptr, *hudLifes = nullptr;
  engine::SpriteRenderer *hudKey = nullptr, *hudCandy = nullptr;
  engine::BoxCollider *pauseButton = nullptr, *resetButton = nullptr;

  GameTestWorld() : GameTestWorld(Options()) { Attach(world, &loader); }
  // The game's data tables in the temporary assets, the source tree's assets
  // after them, the default project settings, no touches.
  static testsupport::EngineOptions Options() {
    testsupport::EngineOptions options = testsupport::GameOptions({fs::path(SOURCE_ASSETS_DIR)});
    options.writeAssets = WriteDataTables;
    options.projectSettings = false;
    options.touches = false;
    return options;
  }

  engine::GameObject& Dormant(const std::string& name, const std::string& tag = "") {
    engine::GameObject& o = world.CreateDormantObject(name);
    o.tag = tag;
    return o;
  }
  // An awake object named and tagged `tag` with the component T.
  template <class T>
  T& Tagged(const std::string& tag, const std::string& name = "") {
    engine::GameObject& o = Dormant(name.empty() ? tag : name, tag);
    T& c = o.AddComponent<T>();
    world.WakeTree(o);
    return c;
  }

  // The long-lived managers, woken in this order; `configure` may set fields
  // (build switches) before they wake.
  void AddManagers(const std::function<void(game::Parameters&)>& configure = {}) {
    engine::GameObject& params = Dormant("Parameters", "Parameters");
    parameters = &params.AddComponent<game::Parameters>();
    if (configure) configure(*parameters);
    engine::GameObject& platform = Dormant("PlatformManager", "PlatformManager");
    platformManager = &platform.AddComponent<game::PlatformManager>();
    engine::GameObject& json = Dormant("JSONManager", "JSONManager");
    jsonManager = &json.AddComponent<game::JSONManager>();
    prefsManager = &json.AddComponent<game::PrefsManager>();

    engine::GameObject& holder = Dormant("AudioClipHolder", "AudioClipHolder");
    for (const char* clip : game::kAudioClipNames) holder.AddComponent<engine::AudioSource>().SetClip(clip);
    engine::GameObject& audioObject = Dormant("AudioManager", "AudioManager");
    engine::GameObject& sound = world.CreateDormantObject("Sound");
    sound.transform().SetParent(&audioObject.transform(), false);
    soundSource = &sound.AddComponent<engine::AudioSource>();
    engine::GameObject& music = world.CreateDormantObject("Music");
    music.transform().SetParent(&audioObject.transform(), false);
    musicSource = &music.AddComponent<engine::AudioSource>();
    musicSource->music = true;
    musicSource->loop = true;
    audioManager = &audioObject.AddComponent<game::AudioManager>();
    audioManager->audioSourceSound = &sound;
    audioManager->audioSourceMusic = &music;

    for (engine::GameObject* o : {&params, &platform, &json, &holder, &audioObject}) world.WakeTree(*o);
  }

  // What a level controller needs besides the managers, the hero, the door and
  // the level objects: the display, the pause and restart buttons, the pause dialog.
  void AddDisplay() {
    hudTime = &Tagged<engine::TextLabel>("GameTime");
    hudScore = &Tagged<engine::TextLabel>("GameScore");
    hudLifes = &Tagged<engine::TextLabel>("GameLifes");
    hudKey = &Tagged<engine::SpriteRenderer>("GameKey");
    hudCandy = &Tagged<engine::SpriteRenderer>("GameCandy");
    pauseButton = &Tagged<engine::BoxCollider>("Pause", "PauseButton");
    pauseButton->isTrigger = true;
    resetButton = &Tagged<engine::BoxCollider>("Reset", "ResetButton");
    resetButton->isTrigger = true;
    pauseDialog = &Dormant("PauseDialog");
    world.WakeTree(*pauseDialog);
  }

  // The level controller, last, so that it finds what is already there; its Start runs at the next frame.
  void AddGameManager() {
    engine::GameObject& o = Dormant("GameManager", "GameManager");
    gameManager = &o.AddComponent<game::GameManager>();
    gameManager->pauseDialog = pauseDialog;
    world.WakeTree(o);
  }

 protected:
  explicit GameTestWorld(testsupport::EngineOptions options) : EngineStack(std::move(options)) {}
};

}  // namespace gametest
