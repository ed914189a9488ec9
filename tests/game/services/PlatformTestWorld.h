#pragma once
// The run-wide managers (Parameters, PlatformManager, JSONManager with
// PrefsManager, LanguageManager) in a headless world whose platform has
// scriptable game services, recording, browser and display. The world is built
// by Build() (AddManagers builds the default one), so a test can choose which
// services the platform has, and a second Build() over the same store is the
// game's next run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GameTestWorld.h"
#include "support/EngineParts.h"
#include "engine/core/Log.h"
#include "engine/services/DisplayControl.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/RecordingWebBrowser.h"
#include "engine/services/ScriptedGameServices.h"
#include "engine/services/ScriptedRecordingService.h"
#include "game/data/LanguageManager.h"

namespace servicestest {

namespace fs = std::filesystem;

// Every request, as "rate 60", "vsync 1", "fullscreen" and "window".
class DisplayLog final : public engine::DisplayControl {
 public:
  std::vector<std::string> calls;
  void SetTargetFrameRate(int rate) override { calls.push_back("rate " + std::to_string(rate)); }
  void SetVsyncCount(int count) override { calls.push_back("vsync " + std::to_string(count)); }
  void SetFullscreen(bool on) override {
    fullscreen = on;
    calls.push_back(on ? "fullscreen" : "window");
  }
  bool IsFullscreen() const override { return fullscreen; }
  bool fullscreen = false;
};

// Catches every log line while it lives.
struct LogLines {
  std::vector<std::string> lines;
  engine::Log::Sink previous;
  LogLines() : previous(engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogLines() { engine::Log::SetSink(std::move(previous)); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
};

inline std::string ShareTextsJson() {
  return R"({"Ok": {"Text": {"EN": "OK", "ES": "Vale"}},
  "SharePostText": {"Text": {"EN": "Run, Nubbo, run!", "ES": "¡Corre, Nubbo!"}},
  "SharePostTitle": {"Text": {"EN": "Nubbo", "ES": "Nubbo"}},
  "SharePostDesc": {"Text": {"EN": "A sweet runner.", "ES": "Un corredor dulce."}}})";
}

// Which services the platform has.
struct Platform {
  bool games = true, recording = true, browser = true, display = true;
  engine::GameServices* gamesOverride = nullptr;  // instead of the scripted one
};

struct PlatformTestWorld : ::testing::Test, testsupport::EngineParts {
  std::unique_ptr<engine::ScriptedGameServices> games = std::make_unique<engine::ScriptedGameServices>();
  engine::ScriptedRecordingService recording;
  engine::RecordingWebBrowser browser;
  DisplayLog display;
  LogLines log;
  gametest::NamedSceneLoader loader;
  engine::GameServices* gameServices = nullptr;  // what the world's platform has
  std::unique_ptr<engine::World> world;

  game::Parameters* parameters = nullptr;
  game::PlatformManager* platform = nullptr;
  game::JSONManager* jsonManager = nullptr;
  game::LanguageManager* languageManager = nullptr;

  // The game's data tables with the share texts and a promotion picture, the
  // default project settings, no touches and no sound.
  PlatformTestWorld() : EngineParts(Options()) {}
  static testsupport::EngineOptions Options() {
    testsupport::EngineOptions options = gametest::GameTestWorld::Options();
    options.writeAssets = [](const fs::path& assets) {
      gametest::WriteDataTables(assets);
      gametest::WriteFile(assets / "data/Texts_JSON.json", ShareTextsJson());
      gametest::WriteFile(assets / "sprites/ui/Promo.svg",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">)"
                          R"(<rect x="0" y="0" width="200" height="100" fill="#ff9ecf"/></svg>)");
    };
    return options;
  }

  void Build(Platform p = Platform()) {
    world.reset();
    gameServices = p.gamesOverride ? p.gamesOverride : p.games ? games.get() : nullptr;
    engine::Services s = Services();
    s.audio = nullptr;
    s.gameServices = gameServices;
    s.recording = p.recording ? &recording : nullptr;
    s.browser = p.browser ? &browser : nullptr;
    s.display = p.display ? &display : nullptr;
    world = std::make_unique<engine::World>(s, Settings(), registry);
    Attach(*world, &loader);
  }

  // The game starts again over the same store, on a platform that knows
  // nobody yet.
  void NextRun(Platform p = Platform()) {
    world.reset();
    games = std::make_unique<engine::ScriptedGameServices>();
    Build(p);
  }

  // The managers, woken in this order; `configure` sets the build switches.
  void AddManagers(const std::function<void(game::Parameters&)>& configure = {},
                   const std::function<void(game::PlatformManager&)>& configurePlatform = {}) {
    if (!world) Build();
    auto dormant = [&](const char* name) -> engine::GameObject& {
      engine::GameObject& o = world->CreateDormantObject(name);
      o.tag = name;
      return o;
    };
    engine::GameObject& params = dormant("Parameters");
    parameters = &params.AddComponent<game::Parameters>();
    if (configure) configure(*parameters);
    engine::GameObject& platformObject = dormant("PlatformManager");
    platform = &platformObject.AddComponent<game::PlatformManager>();
    platform->promoImage = "ui/Promo";
    platform->webAddress = "https://nubbo.example.org/";
    platform->appStoreId = "1234567890";
    platform->googlePlayId = "org.example.nubbo";
    if (configurePlatform) configurePlatform(*platform);
    engine::GameObject& json = dormant("JSONManager");
    jsonManager = &json.AddComponent<game::JSONManager>();
    json.AddComponent<game::PrefsManager>();
    engine::GameObject& language = dormant("LanguageManager");
    languageManager = &language.AddComponent<game::LanguageManager>();
    languageManager->systemLanguage = "en";
    for (engine::GameObject* o : {&params, &platformObject, &json, &language}) world->WakeTree(*o);
  }

  // One frame as the runner makes it: the services' answers first.
  void Frame() {
    if (gameServices) gameServices->Poll();
    recording.Poll();
    world->Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Start, registration, sign-in and the offline pass with its answers.
  void SignInFrames() { Frames(4); }

  std::vector<std::string> Ids(std::initializer_list<int> indices) const {
    std::vector<std::string> ids;
    for (int i : indices) ids.push_back(game::PlatformManager::GameId(i));
    return ids;
  }
  static void AllSwitchesOn(game::Parameters& p) {
    p.achievements = true;
    p.leaderboards = true;
  }
};

}  // namespace servicestest
