#include "app/Runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/HeroRouteInput.h"
#include "app/LevelWatch.h"
#include "app/ReplayInput.h"
#include "app/StateDigest.h"
#include "app/TemporaryFolder.h"
#include "app/TraceWriter.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/RealClock.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TextLabel.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/services/DesktopUser.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalRecordingService.h"
#include "engine/services/RecordingWebBrowser.h"
#include "engine/services/ScriptedGameServices.h"
#include "engine/services/ScriptedRecordingService.h"
#include "engine/services/SystemBrowser.h"
#include "engine/services/WindowDisplayControl.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/services/DisplaySettings.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserTab.h"
#include "engine/platform/web/ClipDownload.h"
#include "engine/platform/web/WebPage.h"
#endif

namespace app {

namespace {

// A headless run with no --frames outside a level plays its input and one more
// second, or 10 s; in a level it plays until the result is decided, or at most
// two minutes after its input ends (a hero stuck against a wall).
constexpr std::uint64_t kHeadlessTailFrames = 60;
constexpr std::uint64_t kHeadlessDefaultFrames = 600;
constexpr std::uint64_t kUndecidedLevelFrames = 7200;
// The desktop's game services keep their database beside the store.
constexpr const char* kServicesFileName = "services.sqlite3";
constexpr const char* kWindowTitle = "Nubbo";
// The game as the engine knows it: its folders are "nubbo", its variables NUBBO_….
const engine::AppName kApp{kWindowTitle, "nubbo", "NUBBO_"};
constexpr const char* kClipFileNamePattern = "nubbo-level{level_num}-score{score}-{time}.gif";
#ifdef __EMSCRIPTEN__
// A page has no user account and no pictures folder: clips and shared pictures are made in
// the page's memory, and clips are offered as downloads.
constexpr const char* kWebPlayerName = "Player";
constexpr const char* kWebPicturesFolder = "/pictures";
#endif

// The level's heads-up display as a player reads it, when the scene has one.
std::string HudLine(const engine::World& world) {
  std::string line;
  for (auto [tag, label] : {std::pair{"GameTime", "time"}, {"GameScore", "score"}, {"GameLifes", "lives"}}) {
    engine::GameObject* o = world.FindWithTag(tag);
    auto* text = o ? o->GetComponent<engine::TextLabel>() : nullptr;
    if (text) line += std::string(line.empty() ? "hud:" : "") + " " + label + "=" + text->Text();
  }
  return line;
}

}  // namespace

int Runner::Run() {
  try {
    return RunChecked();
  } catch (const engine::DataError& e) {
    engine::Log::Error(std::string("nubbo: error: ") + e.what());
    return 2;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("nubbo: error: ") + e.what());
    return 1;
  }
}

int Runner::RunChecked() {
  const RunOptions& o = options_;
  engine::Resources resources = engine::Resources::Default(argv0_, kApp);
  const LevelStart levelStart(o.Level(), resources);
  engine::ProjectSettings settings = engine::ProjectSettingsLoader::Load(resources);

  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
  engine::JsonSceneLoader loader(resources);

  std::optional<TemporaryFolder> temporaryData;
  std::filesystem::path storeFile;
  if (!o.dataDir.empty()) storeFile = std::filesystem::path(o.dataDir) / "store.sqlite3";
  else if (o.headless) storeFile = temporaryData.emplace().Path() / "store.sqlite3";
  else storeFile = engine::KeyValueStore::DefaultPath(kApp);
  engine::KeyValueStore store(storeFile);

  // Backend: a window, or nothing but an optional offscreen canvas.
  std::unique_ptr<engine::Clock> clock;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SdlInputSource> windowInput;
  std::unique_ptr<engine::SdlRenderBackend> renderer;
  std::unique_ptr<engine::AudioBackend> audio;
  // Touches by frame, or a route of touches at the hero's positions.
  std::optional<engine::ScriptedInputSource> script;
  std::optional<HeroRouteInput> route;
  if (!o.inputFile.empty()) {
    // An input file whole: a route or touches by frame.
    const std::string text = engine::ScriptedInputSource::ReadWholeFile(o.inputFile);
    if (HeroRouteInput::HasRoute(text)) route.emplace(text, o.inputFile);
    else script = engine::ScriptedInputSource::Parse(text, o.inputFile);
  }
  if (o.headless && !route && !script) script.emplace();
  engine::ScriptedInputSource* byFrame = route ? &route->Frames() : script ? &*script : nullptr;
  engine::InputSource* scripted = route ? static_cast<engine::InputSource*>(&*route) : byFrame;
  // Platform services: the desktop's own windowed, scriptable ones headless.
  std::unique_ptr<engine::WebBrowser> browser;
  std::unique_ptr<engine::WebBrowser> clipViewer;  // where one differs from the browser
  std::unique_ptr<engine::GameServices> gameServices;
  engine::LocalGameServices* localGameServices = nullptr;
  std::unique_ptr<engine::RecordingService> recordingService;
  engine::LocalRecordingService* localRecording = nullptr;
  std::unique_ptr<engine::DisplayControl> display;
  const bool windowPlaceGiven = o.sizeGiven || o.fullscreen;

  if (o.headless) {
    clock = std::make_unique<engine::VirtualClock>(1.0 / o.fps);
    audio = std::make_unique<engine::RecordingAudioBackend>(std::function<double()>{}, &resources);
    if (!o.screenshotFile.empty()) renderer = std::make_unique<engine::SdlRenderBackend>(o.width, o.height, resources);
    byFrame->SetScreen(o.width, o.height, 96);
    browser = std::make_unique<engine::RecordingWebBrowser>();
    gameServices = std::make_unique<engine::ScriptedGameServices>();
    recordingService = std::make_unique<engine::ScriptedRecordingService>();  // unsupported
  } else {
    // A replay plays on the virtual clock, paced by the window to real time, so
    // that it ends as it does headless whatever the frames cost to draw.
    if (scripted) clock = std::make_unique<engine::VirtualClock>(1.0 / o.fps);
    else clock = std::make_unique<engine::RealClock>();
    engine::WindowOptions wo;
    wo.title = kApp.title;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    // The window as the player left it, unless the command line places it.
    if (!windowPlaceGiven) {
      if (const auto place = game::DisplaySettings::StoredPlace(store)) {
        wo.x = place->x, wo.y = place->y;
        wo.width = place->width, wo.height = place->height;
      }
      wo.fullscreen = game::DisplaySettings::StoredFullscreen(store);
    }
    wo.vsync = o.vsync;
    wo.targetFrameRate = o.fps;
    window = std::make_unique<engine::Window>(wo);
    windowInput = std::make_unique<engine::SdlInputSource>(*window);
    renderer = std::make_unique<engine::SdlRenderBackend>(window->Renderer(), resources);
    audio = std::make_unique<engine::SdlAudioBackend>(resources);
    if (byFrame) byFrame->SetScreen(window->OutputWidth(), window->OutputHeight(), window->Dpi());

#ifdef __EMSCRIPTEN__
    browser = std::make_unique<engine::BrowserTab>();
    clipViewer = std::make_unique<engine::ClipDownload>();
    const std::filesystem::path pictures = kWebPicturesFolder;
    const std::string playerName = kWebPlayerName;
#else
    browser = std::make_unique<engine::SystemBrowser>();
    const std::filesystem::path pictures = engine::DesktopUser::PicturesFolder(kApp);
    const std::string playerName = engine::DesktopUser::PlayerName(kApp);
#endif
    engine::LocalGameServicesSettings gs;
    gs.databaseFile = storeFile.parent_path() / kServicesFileName;
    gs.playerName = playerName;
    gs.sharedFolder = pictures;
    auto local = std::make_unique<engine::LocalGameServices>(std::move(gs), browser.get());
    localGameServices = local.get();
    gameServices = std::move(local);
    engine::LocalRecordingSettings rs;
    rs.folder = pictures;
    rs.fileNamePattern = kClipFileNamePattern;
    auto clipRecorder =
        std::make_unique<engine::LocalRecordingService>(std::move(rs), clipViewer ? clipViewer.get() : browser.get());
    localRecording = clipRecorder.get();
    recordingService = std::move(clipRecorder);
    // A frame rate or vsync chosen on the command line wins over the game's wish.
    const engine::WindowOptions defaults;
    const bool pacingGiven = o.vsync != defaults.vsync || o.fps != defaults.targetFrameRate;
    display = std::make_unique<engine::WindowDisplayControl>(*window, pacingGiven);
  }
  std::optional<ReplayInput> replay;
  if (scripted && windowInput) replay.emplace(*scripted, *windowInput);
  engine::InputSource* input = replay ? &*replay : scripted ? scripted : windowInput.get();
  std::optional<engine::RecordingInputSource> recorder;
  if (!o.recordFile.empty()) input = &recorder.emplace(*input);

  engine::Services services;
  services.clock = clock.get();
  services.input = input;
  services.renderer = renderer.get();
  services.audio = audio.get();
  services.store = &store;
  services.resources = &resources;
  services.gameServices = gameServices.get();
  services.recording = recordingService.get();
  services.browser = browser.get();
  services.display = display.get();

  engine::World world(services, settings, registry);
  world.random.Seed(o.seed);
  if (auto* recording = dynamic_cast<engine::RecordingAudioBackend*>(audio.get()))
    recording->SetClock([&world] { return double(world.time.time); });
  world.SetSceneLoader(&loader);
  if (route) route->Follow(world);
  if (localGameServices) localGameServices->AttachWorld(&world);
  if (o.debugDraw) {
    world.Render().AddDebugDrawer([&world](engine::DrawContext& c) { world.Physics().DebugDraw(c); });
    world.Render().SetDebugDraw(true);
  }

  std::string first = levelStart.SceneName().empty() ? settings.firstScene : levelStart.SceneName();
  if (first.empty()) throw engine::DataError("project.json", "firstScene", "no first scene to start with");
  levelStart.BeforeLoad(store);
  world.LoadSceneNow(first);
  levelStart.AfterLoad(world);
  LevelWatch watch(world);
  std::optional<TraceWriter> trace;
  if (!o.traceFile.empty()) trace.emplace(o.traceFile);

  const std::uint64_t inputEnd = byFrame ? byFrame->EndFrame() : 0;
  std::optional<std::uint64_t> frames = o.frames;
  if (!frames && o.headless) frames = inputEnd > 0 ? inputEnd + kHeadlessTailFrames : kHeadlessDefaultFrames;
  const bool untilDecided = o.headless && !o.frames;
  std::optional<std::uint64_t> levelEntered;

  for (std::uint64_t f = 0; !frames || f < *frames; ++f) {
    // The services' answers arrive at the start of a frame, never inside a call.
    gameServices->Poll();
    recordingService->Poll();
    world.Frame();
    watch.AfterFrame();
#ifdef __EMSCRIPTEN__
    engine::WebPage::ShowScene(world.SceneName());
#endif
    if (trace) trace->Write(watch);
    if (localRecording && renderer) localRecording->CaptureFrame(*renderer, world.time.realtimeSinceStartup);
    if (untilDecided && watch.InLevel()) {
      if (!levelEntered) levelEntered = f;
      frames = watch.Decided() ? f + 1 : std::max(inputEnd, *levelEntered) + kUndecidedLevelFrames;
    }
    bool last = (frames && f + 1 == *frames) || world.QuitRequested() || (windowInput && windowInput->QuitRequested());
    if (last && renderer && !o.screenshotFile.empty()) renderer->SaveScreenshot(o.screenshotFile);
    if (window) {
      // Drawn, then presented at the frame's deadline, so frames come evenly
      // however long the drawing took.
      renderer->FinishFrame();
      window->WaitForNextFrame();
      renderer->Present();
    }
    // Going to the background or leaving must never lose progress.
    if (world.GetInput().FocusLost()) store.Flush();
    if (last) break;
  }
  if (window && !windowPlaceGiven) game::DisplaySettings::Remember(store, window->Place(), window->IsFullscreen());
  store.Flush();

  if (recorder) {
    std::FILE* f = std::fopen(o.recordFile.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write the replay " + o.recordFile);
    std::string text = recorder->Recording().ToText();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  if (o.headless || o.frames) {
    char line[256];
    std::snprintf(line, sizeof line, "summary: scene=%s frames=%llu time=%.3f objects=%zu state=%s",
                  world.SceneName().c_str(), static_cast<unsigned long long>(world.time.frameCount),
                  double(world.time.time), world.AllObjects().size(),
                  StateDigest::Hex(StateDigest::OfDump(world)).c_str());
    engine::Log::Info(line);
    if (std::string hud = HudLine(world); !hud.empty()) engine::Log::Info(hud);
    if (std::string level = watch.LevelLine(); !level.empty()) engine::Log::Info(level);
  }
  return 0;
}

}  // namespace app
