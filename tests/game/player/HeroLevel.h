#pragma once
// The test level (assets/levels/TestLevel.tmj over its base scene, which
// brings the kept managers when none exist yet) in a headless world on the
// virtual clock, with scripted touches and a store on a temporary file.
// Layout, in world units (ground top at y = 4): the hero starts at (3, 6), in
// the air over flat ground; a pit two deep at x 30..34; an uphill slope 42..54,
// a plateau 54..60 (top y = 10), a downhill slope 60..72; a wall two high at
// x 80..82; the door at x 96; a roofed pocket 1.08 high from x 100 to its end
// wall at x 108.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/input/ControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/PlatformManager.h"
#include "support/TempFolder.h"

namespace herotest {

namespace fs = std::filesystem;
using State = game::Base::PlayerState;

using StoreDir = testsupport::TempFolder;

inline engine::ComponentRegistry MakeRegistry() {
  engine::ComponentRegistry r;
  engine::RegisterEngineComponents(r);
  game::RegisterGameComponents(r);
  return r;
}

// One level world. Construct, optionally Prepare(difficulty), then Start().
// The virtual clock's frame lasts `frameSeconds` (1/60 s unless a test plays
// the level at another frame rate); physics steps stay 1/60 s.
struct HeroLevel {
  StoreDir dir;
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::Resources resources = engine::Resources::Default(nullptr);
  engine::ComponentRegistry registry = MakeRegistry();
  engine::KeyValueStore store{dir.path / "store.sqlite3"};
  engine::JsonSceneLoader loader{resources};
  engine::World* worldForAudio = nullptr;
  // Sounds are recorded, with their clips' lengths, so the hero hears what a player would.
  engine::RecordingAudioBackend audio{[this] { return worldForAudio ? double(worldForAudio->time.time) : 0.0; },
                                      &resources};
  engine::World world{engine::Services{&clock, &input, nullptr, &audio, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};

  game::PlayerManager* hero = nullptr;
  game::GameManager* gameManager = nullptr;
  game::Parameters* parameters = nullptr;
  game::PlatformManager* platform = nullptr;
  game::ControlManager* controls = nullptr;

  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;

  explicit HeroLevel(const std::string& difficulty = "crunchy", int levelId = 1, double frameSeconds = 1.0 / 60.0)
      : clock(frameSeconds) {
    worldForAudio = &world;
    input.SetScreen(kScreenWidth, kScreenHeight, 96);
    store.Set("DIFFICULTY", difficulty);
    world.SetSceneLoader(&loader);
    world.LoadSceneNow("TestLevel");
    hero = world.FindWithTag("Player")->GetComponent<game::PlayerManager>();
    gameManager = world.FindWithTag("GameManager")->GetComponent<game::GameManager>();
    parameters = world.FindWithTag("Parameters")->GetComponent<game::Parameters>();
    platform = world.FindWithTag("PlatformManager")->GetComponent<game::PlatformManager>();
    controls = world.FindWithTag("ControlManager")->GetComponent<game::ControlManager>();
    parameters->levelId = levelId;
  }

  std::uint64_t Frame() const { return world.time.frameCount; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame();
  }
  // Runs frames until `done` holds (true) or `limit` frames have passed (false).
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }

  // Touches from the next frame on, at the screen centre unless a position is given.
  void Down(std::uint64_t inFrames = 0, engine::Vec3 at = {kScreenWidth / 2.0f, kScreenHeight / 2.0f}) {
    input.Add({Frame() + inFrames, engine::ScriptedInputSource::Kind::Down, false, at});
  }
  void Up(std::uint64_t inFrames = 0, engine::Vec3 at = {kScreenWidth / 2.0f, kScreenHeight / 2.0f}) {
    input.Add({Frame() + inFrames, engine::ScriptedInputSource::Kind::Up, false, at});
  }
  void Tap() { Down(0), Up(1); }
  void Hold(int frames) { Down(0), Up(std::uint64_t(frames)); }
  // A touch from the next frame on, released at the first frame that starts
  // `seconds` or more after the press: what a player's hold of that length is
  // at this frame rate (a tap is 1/60 s).
  void PressFor(double seconds) {
    const double frames = std::ceil(seconds / clock.FrameSeconds() - 1e-6);
    Down(0), Up(std::uint64_t(std::max(1.0, frames)));
  }
  double FrameSeconds() const { return clock.FrameSeconds(); }

  engine::Vec3 Position() const { return hero->transform().Position(); }
  engine::Vec3 Velocity() const { return hero->Body().Velocity(); }
  State StateNow() const { return hero->playerState; }

  // Plays the first frame (the level controller switches the controls to the game).
  void Start() { world.Frame(); }
  // Starts and waits until the hero has landed and runs.
  void StartRunning() {
    Start();
    ASSERT_TRUE(RunUntil([&] { return StateNow() == State::run; }, 240)) << "the hero never landed";
  }
  // Moves the hero (and puts its start there too) before the level starts.
  void PlaceHero(engine::Vec3 at) { hero->transform().SetPosition(at); }
};

}  // namespace herotest
