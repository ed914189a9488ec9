// Mines (the beep rhythm, exploding, re-arming) and rising lava.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/LavaManager.h"
#include "game/objects/MineManager.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::LavaManager;
using game::MineManager;

namespace {

struct Mines : HazardTestWorld {
  MineManager* mine = nullptr;
  void StartWithMine() {
    StartLevel([&] { mine = Make("Mine", {2, 0, 0}).GetComponent<MineManager>(); });
  }
  // Wall-clock seconds of every "MineBeep" played so far.
  std::vector<double> Beeps() const {
    std::vector<double> at;
    for (const auto& call : audio.Calls())
      if (call.op == engine::RecordingAudioBackend::Op::Play && call.clip == "MineBeep") at.push_back(call.time);
    return at;
  }
  bool Present() const {
    return mine->gameObject().GetComponent<engine::Collider>()->IsEnabled() &&
           mine->gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled() && mine->IsArmed();
  }
};

struct Lavas : HazardTestWorld {
  LavaManager* lava = nullptr;
  void StartWithLava(float speed) {
    StartLevel([&] {
      lava = Make("Lava", {0, -10, 0}).GetComponent<LavaManager>();
      lava->speed = speed;
    });
  }
  float Height() const { return lava->transform().Position().y; }
};

void ExpectBeepsAt(const std::vector<double>& beeps, const std::vector<double>& expected) {
  ASSERT_EQ(beeps.size(), expected.size());
  for (size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i], expected[i], 1.5 / 60) << "beep " << i;
}

}  // namespace

TEST_F(Mines, BeepsInItsFirstFrameThenEverySecond) {
  StartWithMine();
  RunFor(3.5f);
  ExpectBeepsAt(Beeps(), {0, 1, 2, 3});
  EXPECT_NEAR(mine->WaitEndTime(), 4, 1e-3f);
}

// Exploded, it is silent, invisible and intangible; a reset arms it again and
// the rhythm goes on from the deadline it had rather than starting over.
TEST_F(Mines, SilentOnceExplodedAndBackOnItsOldRhythmAfterAReset) {
  StartWithMine();
  RunFor(1.5f);
  mine->Explode();
  EXPECT_FALSE(Present());
  EXPECT_EQ(CountNamed("HazardExplosion"), 1);
  EXPECT_EQ(world.Find("HazardExplosion")->transform().Position(), (engine::Vec3{2, 0, 0}));
  RunFor(3);
  ExpectBeepsAt(Beeps(), {0, 1});
  gameManager->Reset();
  EXPECT_TRUE(Present());
  world.Frame();  // the deadline (2 s) passed long ago: it beeps at once
  RunFor(1.2f);
  ExpectBeepsAt(Beeps(), {0, 1, 4.5 + 1.0 / 60, 5.5 + 1.0 / 60});
}

// Paused for 10 s: no beep during the pause and the next one 10 s later than it
// would have come; the mine's and its light's animations stand still.
TEST_F(Mines, TenSecondPauseShiftsTheNextBeep) {
  StartWithMine();
  RunFor(0.5f);
  Pause();
  auto* light = mine->mineLight->GetComponent<engine::Animator>();
  auto* own = mine->gameObject().GetComponent<engine::Animator>();
  EXPECT_EQ(light->Speed(), 0.0f);
  EXPECT_EQ(own->Speed(), 0.0f);
  RunFor(10);
  Resume();
  EXPECT_EQ(light->Speed(), 1.0f);
  EXPECT_NEAR(mine->WaitEndTime(), 11, 1e-3f);
  RunFor(1.4f);
  ExpectBeepsAt(Beeps(), {0, 11});
}

TEST_F(Lavas, RisesAtItsSpeedForTheWholeLevel) {
  StartWithLava(2);
  EXPECT_EQ(lava->TargetPosition(), (engine::Vec3{0, -10 + LavaManager::riseHeight, 0}));
  const float start = Height();
  RunFor(10);
  EXPECT_NEAR(Height() - start, 20, 0.01f);
}

TEST_F(Lavas, StandsStillWithoutSpeed) {
  StartWithLava(0);
  RunFor(2);
  EXPECT_EQ(Height(), -10.0f);
}

// Paused: the lava stays put and only its direct children named "Lava" stop
// animating; a reset puts it back where it was placed.
TEST_F(Lavas, PauseFreezesItAndItsLavaChildrenResetPutsItBack) {
  StartWithLava(1);
  engine::GameObject& deeper = world.CreateObject("Lava", lava->transform().Find("LavaBody"));
  auto& deeperAnimator = deeper.AddComponent<engine::Animator>();
  engine::GameObject& other = world.CreateObject("Glow", &lava->transform());
  auto& otherAnimator = other.AddComponent<engine::Animator>();
  auto* surface = lava->transform().Find("Lava")->gameObject().GetComponent<engine::Animator>();
  RunFor(1);
  Pause();
  const float height = Height();
  EXPECT_EQ(surface->Speed(), 0.0f);
  EXPECT_EQ(otherAnimator.Speed(), 1.0f);
  EXPECT_EQ(deeperAnimator.Speed(), 1.0f);
  RunFor(10);
  EXPECT_EQ(Height(), height);
  Resume();
  EXPECT_EQ(surface->Speed(), 1.0f);
  RunFor(1);
  EXPECT_NEAR(Height(), height + 1, 0.01f);
  gameManager->Reset();
  EXPECT_EQ(lava->transform().Position(), (engine::Vec3{0, -10, 0}));
}

// A pool narrower and shallower than the prefab: the deadly body fills exactly
// the pit below the surface, so nothing beside or under the pit burns.
TEST_F(Lavas, WidthAndDepthShapeThePoolBelowItsSurface) {
  StartLevel([&] {
    lava = Make("Lava", {4, 2, 0}).GetComponent<LavaManager>();
    lava->width = 6;
    lava->depth = 1;
  });
  engine::GameObject& body = lava->transform().Find("LavaBody")->gameObject();
  auto* collider = body.GetComponent<engine::BoxCollider>();
  EXPECT_EQ(collider->size.x, 6.0f);
  EXPECT_EQ(collider->size.y, 1.0f);
  EXPECT_NEAR(body.transform().Position().y, 1.5f, 1e-5f);
  EXPECT_EQ(body.GetComponent<engine::SpriteRenderer>()->size.y, 1.0f);
  EXPECT_EQ(lava->transform().Find("Lava")->gameObject().GetComponent<engine::SpriteRenderer>()->size.x, 6.0f);
}
