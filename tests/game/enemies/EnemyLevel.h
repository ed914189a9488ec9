#pragma once
// A level map (tests/fixtures/enemies/levels/NAME.tmj first, then assets/levels)
// over the game's real level base scene, headless on the virtual clock, with
// recorded sound calls and a store on a temporary file. On the yard map
// (EnemyYard: flat ground, top at y = 2, from x 0 to 160; the door at x 150)
// the hero is a stand-in the test moves by hand, so enemies and bosses can be
// put exactly where an edge case needs them; the boss arenas bring the real hero.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/core/Parameters.h"
#include "support/TempFolder.h"

namespace enemytest {

namespace fs = std::filesystem;

using TempFolder = testsupport::TempFolder;

// The hero as enemies and bosses see it: a position, a state, and the hits it takes.
class StandInHero : public game::LevelHero {
 public:
  PlayerState state = PlayerState::run;
  std::vector<int> hits;  // one entry per Hit, the number of lives asked for
  std::string_view TypeName() const override { return "StandInHero"; }
  PlayerState GetPlayerState() const override { return state; }
  int GetLifes() const override { return 3; }
  void Hit(int count, bool /*forced*/) override { hits.push_back(count); }
};

inline engine::ComponentRegistry Registry() {
  engine::ComponentRegistry r;
  engine::RegisterEngineComponents(r);
  game::RegisterGameComponents(r);
  return r;
}

struct EnemyLevel {
  TempFolder dir;
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::Resources resources{{fs::path(NUBBO_TEST_FIXTURES) / "enemies", fs::path(SOURCE_ASSETS_DIR)}};
  engine::ComponentRegistry registry = Registry();
  engine::KeyValueStore store{dir.path / "store.sqlite3"};
  engine::JsonSceneLoader loader{resources};
  engine::World* worldPtr = nullptr;
  engine::RecordingAudioBackend audio{[this] { return worldPtr ? double(worldPtr->time.time) : 0.0; }};
  engine::World world{engine::Services{&clock, &input, nullptr, &audio, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};

  game::GameManager* gameManager = nullptr;
  game::Parameters* parameters = nullptr;
  StandInHero* hero = nullptr;  // the yard's stand-in

  EnemyLevel() {
    worldPtr = &world;
    input.SetScreen(1280, 720, 96);
    world.SetSceneLoader(&loader);
  }

  // The yard with a stand-in hero at `heroAt`; objects made before Start() are
  // found by the level controller when it starts.
  void LoadYard(engine::Vec3 heroAt = {2, 2.5f}, int levelId = 1) {
    world.LoadSceneNow("EnemyYard");
    engine::GameObject& heroObject = world.CreateDormantObject("Hero");
    heroObject.tag = "Player";
    heroObject.transform().SetPosition(heroAt);
    hero = &heroObject.AddComponent<StandInHero>();
    world.WakeTree(heroObject);
    Bind(levelId);
  }
  // A scene (or a map with its own base scene) that brings its own hero: the boss levels.
  void LoadMap(const std::string& scene, int levelId) {
    world.LoadSceneNow(scene);
    Bind(levelId);
  }

  void Bind(int levelId) {
    gameManager = Component<game::GameManager>("GameManager");
    parameters = Component<game::Parameters>("Parameters");
    parameters->levelId = levelId;
  }

  // A template's instance; its components start at the next frame.
  engine::GameObject& Spawn(const std::string& prefab, engine::Vec3 at) {
    return world.Instantiate(engine::PrefabRef(prefab), at, engine::Quat::Identity());
  }
  template <class T>
  T& Spawn(const std::string& prefab, engine::Vec3 at) {
    T* component = Spawn(prefab, at).GetComponent<T>();
    if (!component) throw std::runtime_error(prefab + " lacks the component");
    return *component;
  }

  template <class T>
  T* Component(const std::string& tag) const {
    engine::GameObject* object = world.FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
  }

  void Start() { world.Frame(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame();
  }
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }
  float Now() const { return world.time.time; }
  std::uint64_t Frame() const { return world.time.frameCount; }
  // Touches at the screen centre from the next frame on: a tap is down and up a
  // frame later; a hold keeps the touch down for `frames` frames.
  void Hold(int frames) {
    input.Add({Frame(), engine::ScriptedInputSource::Kind::Down, true, {}});
    input.Add({Frame() + std::uint64_t(frames), engine::ScriptedInputSource::Kind::Up, true, {}});
  }
  void Tap() { Hold(1); }
  void MoveHero(engine::Vec3 to) { hero->transform().SetPosition(to); }
  void Pause() { gameManager->SetPause(true, false, false); }
  void Resume() { gameManager->SetPause(false, false, false); }

  // Active objects with this tag.
  std::vector<engine::GameObject*> Tagged(const std::string& tag) const { return world.FindGameObjectsWithTag(tag); }
  // Live objects with this name (instances are named after their template).
  std::vector<engine::GameObject*> Named(const std::string& name) const {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* object : world.AllObjects())
      if (object->name == name && !object->IsDestroyed()) found.push_back(object);
    return found;
  }
};

// Every object of one name that appears while frames run, once each, with the
// clock and its position when it was first seen (effects die quickly, so a
// count of live ones is not enough).
struct SpawnWatch {
  struct Seen {
    engine::ObjectRef object;
    float time;
    engine::Vec3 position;
  };
  std::string name;
  std::vector<Seen> seen;

  void Look(const EnemyLevel& level) {
    for (engine::GameObject* object : level.Named(name)) {
      bool known = false;
      for (const Seen& s : seen) known = known || s.object.Get() == object;
      if (!known) seen.push_back({object, level.Now(), object->transform().Position()});
    }
  }
  // Runs `frames` frames, looking after each.
  void Run(EnemyLevel& level, int frames) {
    for (int i = 0; i < frames; ++i) {
      level.world.Frame();
      Look(level);
    }
  }
  size_t Count() const { return seen.size(); }
};

}  // namespace enemytest
