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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/input/ControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/PlatformManager.h"
#include "support/EngineStack.h"
#include "support/GameOptions.h"

namespace herotest {

namespace fs = std::filesystem;
using State = game::Base::PlayerState;

// One level world. Construct, optionally Prepare(difficulty), then Start().
// The virtual clock's frame lasts `frameSeconds` (1/60 s unless a test plays
// the level at another frame rate); physics steps stay 1/60 s. Sounds are
// recorded with their clips' lengths, so the hero hears what a player would.
struct HeroLevel : testsupport::EngineStack {
  game::PlayerManager* hero = nullptr;
  game::GameManager* gameManager = nullptr;
  game::Parameters* parameters = nullptr;
  game::PlatformManager* platform = nullptr;
  game::ControlManager* controls = nullptr;

  explicit HeroLevel(const std::string& difficulty = "crunchy", int levelId = 1, double frameSeconds = 1.0 / 60.0)
      : EngineStack(Options(frameSeconds)) {
    store.Set("DIFFICULTY", difficulty);
    world.LoadSceneNow("TestLevel");
    hero = Component<game::PlayerManager>("Player");
    gameManager = Component<game::GameManager>("GameManager");
    parameters = Component<game::Parameters>("Parameters");
    platform = Component<game::PlatformManager>("PlatformManager");
    controls = Component<game::ControlManager>("ControlManager");
    parameters->levelId = levelId;
  }
  static testsupport::EngineOptions Options(double frameSeconds) {
    testsupport::EngineOptions options =
        OnScreen(testsupport::GameOptions(engine::Resources::Default(nullptr).Roots()));
    options.frameSeconds = frameSeconds;
    return options;
  }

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
