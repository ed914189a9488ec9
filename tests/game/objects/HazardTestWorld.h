#pragma once
// A headless level for the hazards: the game's managers, quiet stand-ins for
// the hero and the door, the display and buttons the level controller needs,
// and the real templates of assets/prefabs, on the project's layers (Hazard,
// Terrain, ...). Objects made before StartLevel's controller are found by it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/audio/AudioManager.h"
#include "game/core/AudioClipEnum.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/core/LevelObject.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/PrefsManager.h"
#include "game/services/PlatformManager.h"
#include "../GameTestWorld.h"

namespace hazardtest {

namespace fs = std::filesystem;

// The hero as far as the hazards care: a tagged object the launchers measure
// their range to, with lives the display shows.
class QuietHero : public game::LevelHero {
 public:
  PlayerState GetPlayerState() const override { return PlayerState::run; }
  int GetLifes() const override { return 3; }
  void Hit(int, bool) override {}
  std::string_view TypeName() const override { return "QuietHero"; }
};

class QuietDoor : public game::LevelObject {
 public:
  std::string_view TypeName() const override { return "QuietDoor"; }
};

inline constexpr float kFrame = 1.0f / 60.0f;

struct HazardTestWorld : ::testing::Test {
  gametest::TempDir dir;
  fs::path assets = gametest::GameTestWorld::MakeAssets(dir.path);
  engine::VirtualClock clock;
  engine::ComponentRegistry registry = MakeRegistry();
  engine::Resources resources{{assets, fs::path(NUBBO_TEST_FIXTURES), fs::path(SOURCE_ASSETS_DIR)}};
  engine::KeyValueStore store{dir.path / "store.sqlite3"};
  engine::World* worldPtr = nullptr;
  engine::RecordingAudioBackend audio{[this] { return worldPtr ? double(worldPtr->time.time) : 0.0; }, &resources};
  engine::JsonSceneLoader loader{resources};
  engine::World world{engine::Services{&clock, nullptr, nullptr, &audio, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};

  game::Parameters* parameters = nullptr;
  game::AudioManager* audioManager = nullptr;
  game::GameManager* gameManager = nullptr;
  engine::GameObject* hero = nullptr;

  HazardTestWorld() {
    worldPtr = &world;
    world.SetSceneLoader(&loader);
  }

  static engine::ComponentRegistry MakeRegistry() {
    engine::ComponentRegistry r;
    engine::RegisterEngineComponents(r);
    game::RegisterGameComponents(r);
    r.Register<QuietHero>("QuietHero");
    r.Register<QuietDoor>("QuietDoor");
    return r;
  }

  engine::GameObject& Dormant(const std::string& name, const std::string& tag = "") {
    engine::GameObject& o = world.CreateDormantObject(name);
    o.tag = tag;
    return o;
  }

  template <class T>
  T& Tagged(const char* tag) {
    engine::GameObject& o = Dormant(tag, tag);
    T& c = o.AddComponent<T>();
    world.WakeTree(o);
    return c;
  }

  // Managers, hero, door, display and buttons; the hero stands at `heroAt`.
  void AddLevelBase(engine::Vec3 heroAt = {-100, 0, 0}) {
    engine::GameObject& params = Dormant("Parameters", "Parameters");
    parameters = &params.AddComponent<game::Parameters>();
    parameters->levelId = 1;
    engine::GameObject& platform = Dormant("PlatformManager", "PlatformManager");
    platform.AddComponent<game::PlatformManager>();
    engine::GameObject& json = Dormant("JSONManager", "JSONManager");
    json.AddComponent<game::JSONManager>();
    json.AddComponent<game::PrefsManager>();
    engine::GameObject& holder = Dormant("AudioClipHolder", "AudioClipHolder");
    for (const char* clip : game::kAudioClipNames) holder.AddComponent<engine::AudioSource>().SetClip(clip);
    engine::GameObject& audioObject = Dormant("AudioManager", "AudioManager");
    engine::GameObject& sound = world.CreateDormantObject("Sound");
    sound.transform().SetParent(&audioObject.transform(), false);
    sound.AddComponent<engine::AudioSource>();
    engine::GameObject& music = world.CreateDormantObject("Music");
    music.transform().SetParent(&audioObject.transform(), false);
    music.AddComponent<engine::AudioSource>().music = true;
    audioManager = &audioObject.AddComponent<game::AudioManager>();
    audioManager->audioSourceSound = &sound;
    audioManager->audioSourceMusic = &music;
    for (engine::GameObject* o : {&params, &platform, &json, &holder, &audioObject}) world.WakeTree(*o);

    engine::GameObject& heroObject = Dormant("Hero", "Player");
    heroObject.AddComponent<QuietHero>();
    heroObject.transform().SetPosition(heroAt);
    world.WakeTree(heroObject);
    hero = &heroObject;
    Tagged<QuietDoor>("Door");
    for (const char* label : {"GameTime", "GameScore", "GameLifes"}) Tagged<engine::TextLabel>(label);
    for (const char* sprite : {"GameKey", "GameCandy"}) Tagged<engine::SpriteRenderer>(sprite);
    for (const char* button : {"Pause", "Reset"}) Tagged<engine::BoxCollider>(button).isTrigger = true;
  }

  // The level controller (last, so it finds what is already there) and the first frame.
  void StartLevel(const std::function<void()>& addObjects = {}, engine::Vec3 heroAt = {-100, 0, 0}) {
    AddLevelBase(heroAt);
    if (addObjects) addObjects();
    engine::GameObject& dialog = Dormant("PauseDialog");
    world.WakeTree(dialog);
    engine::GameObject& o = Dormant("GameManager", "GameManager");
    gameManager = &o.AddComponent<game::GameManager>();
    gameManager->pauseDialog = &dialog;
    world.WakeTree(o);
    world.Frame();
  }

  engine::GameObject& Make(const std::string& prefab, engine::Vec3 at = {}, engine::Quat rotation = {}) {
    return world.Instantiate(engine::PrefabRef(prefab), at, rotation);
  }

  // A static terrain block as the map's terrain colliders are.
  engine::GameObject& Terrain(engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject& o = world.CreateObject("TerrainCollider");
    o.tag = "Terrain";
    o.SetLayer(world.Settings().LayerIndex("Terrain"));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame();
  }
  // Frames until the world clock has advanced by `seconds`.
  void RunFor(float seconds) { Frames(int(std::lround(seconds * 60.0f))); }
  float Now() const { return world.time.time; }

  void Pause() { gameManager->SetPause(true, true, false); }
  void Resume() { gameManager->SetPause(false, true, false); }
  // Paused for `seconds` of wall clock, then resumed.
  void PauseFor(float seconds) {
    Pause();
    RunFor(seconds);
    Resume();
  }

  int Count(const char* tag) const { return int(world.FindGameObjectsWithTag(tag).size()); }
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (engine::GameObject* o : world.AllObjects())
      if (o->name == name && o->ActiveInHierarchy()) ++n;
    return n;
  }
};

}  // namespace hazardtest
