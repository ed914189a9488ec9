// Rotor blades (the arm and blade they build, the spin, pause and reset) and drills.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/DrillManager.h"
#include "game/objects/RotorBladeManager.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::RotorBladeManager;

namespace {

// Builds a rotor in a test world and measures its hub angle and blade position as it spins, pauses
// and resets; a drill's animation gets the same pause check. The start helper sets distance and
// angular velocity while the level is being set up, before the rotor starts and builds its parts
// from them. Rates are in radians per second while angles are read in degrees, hence the
// conversions.
struct Rotor : HazardTestWorld {
  RotorBladeManager* rotor = nullptr;
  void StartWithRotor(float distance, float angularVelocity, engine::Vec3 at = {4, 3, 0}) {
    StartLevel([&] {
      rotor = Make("RotorBlade", at).GetComponent<RotorBladeManager>();
      rotor->bladeDistance = distance;
      rotor->angularVelocity = angularVelocity;
    });
  }
  engine::Vec3 BladeAt() const { return rotor->Blade()->transform().Position(); }
  float HubDegrees() const { return rotor->body->transform().Rotation().ZDegrees(); }
};

}  // namespace

// The blade along x at the distance, the arm midway a tenth behind, scaled to
// three times the distance (mirrored for a negative one), both on the hub.
TEST_F(Rotor, BuildsBladeAndArmFromTheDistance) {
  struct Case {
    float distance;
  };
  StartLevel();
  for (Case c : {Case{5}, Case{-2}}) {
    SCOPED_TRACE(c.distance);
    rotor = Make("RotorBlade", {4, 3, 0}).GetComponent<RotorBladeManager>();
    rotor->bladeDistance = c.distance;
    world.Frame();  // built when it starts
    // With the hub at x = 4, distance 5 puts the blade at 9 and the arm at 6.5 with scale 15;
    // distance -2 gives 2, 3 and -6.
    EXPECT_EQ(BladeAt(), (engine::Vec3{4 + c.distance, 3, 0}));
    engine::GameObject& arm = *rotor->Arm();
    EXPECT_NEAR(arm.transform().Position().x, 4 + c.distance / 2, 1e-5f);
    EXPECT_NEAR(arm.transform().Position().z, RotorBladeManager::armDepthRaise, 1e-6f);
    EXPECT_NEAR(arm.transform().LossyScale().x, 3 * c.distance, 1e-5f);
    EXPECT_EQ(rotor->Blade()->tag, "Blade");
    for (engine::GameObject* part : {rotor->Blade(), &arm}) {
      EXPECT_EQ(part->transform().Parent(), &rotor->body->transform());
      auto* renderer = part->GetComponent<engine::SpriteRenderer>();
      EXPECT_EQ(renderer->SortingLayer(), "Terrain");
      EXPECT_EQ(renderer->orderInLayer, 1);
    }
    world.Destroy(rotor->gameObject());
  }
}

TEST_F(Rotor, SpinsAtItsRateAndTheBladeCirclesTheHub) {
  StartWithRotor(3, -1.5f);
  RunFor(1);
  EXPECT_EQ(rotor->HubBody()->AngularVelocity(), (engine::Vec3{0, 0, -1.5f}));
  const float turned = -1.5f * 180 / 3.14159265f;  // about a second of turning
  // The expected turn is about -86 degrees. One frame turns 1.4 degrees, so the tolerance allows
  // for about two frames.
  EXPECT_NEAR(HubDegrees(), turned, 3);
  const engine::Vec3 blade = BladeAt();
  EXPECT_NEAR(engine::Vec3::Distance(blade, {4, 3, 0}), 3, 1e-3f);
  // The angle worked out from the blade's position must match the hub's, which shows the blade is
  // carried round by it.
  EXPECT_NEAR(std::atan2(blade.y - 3, blade.x - 4) * 180 / 3.14159265f, HubDegrees(), 0.1f);
}

TEST_F(Rotor, StandsStillWithoutAngularVelocity) {
  StartWithRotor(3, 0);
  RunFor(1);
  EXPECT_EQ(BladeAt(), (engine::Vec3{7, 3, 0}));
}

// Paused: the hub stops at once where it is; the first unpaused frame spins it
// again from that angle.
TEST_F(Rotor, PauseStopsTheHubAndResumeSpinsOnFromTheSameAngle) {
  StartWithRotor(3, 2);
  RunFor(0.5f);
  Pause();
  EXPECT_EQ(rotor->HubBody()->AngularVelocity(), (engine::Vec3{}));
  const float angle = HubDegrees();
  RunFor(10);
  EXPECT_NEAR(HubDegrees(), angle, 1e-3f);
  Resume();
  RunFor(0.5f);
  // One radian more, about 57 degrees on top of the first 57, stays below 180, so the reading does
  // not wrap.
  EXPECT_NEAR(HubDegrees(), angle + 2 * 0.5f * 180 / 3.14159265f, 2);
}

TEST_F(Rotor, ResetTurnsTheBladeBackToTheRightOfTheHub) {
  StartWithRotor(3, 2);
  RunFor(1.3f);
  // 1.3 s at 2 rad/s is about 149 degrees, which makes sure the reset has a real turn to undo.
  ASSERT_GT(std::abs(HubDegrees()), 90);
  gameManager->Reset();
  EXPECT_EQ(rotor->HubBody()->AngularVelocity(), (engine::Vec3{}));
  EXPECT_NEAR(HubDegrees(), 0, 1e-4f);
  EXPECT_NEAR(BladeAt().x, 7, 1e-4f);
  EXPECT_NEAR(BladeAt().y, 3, 1e-4f);
  RunFor(0.5f);
  // Half a second gives about 57 degrees; 30 is enough to show that the spin started again after
  // the reset.
  EXPECT_GT(HubDegrees(), 30);
}

TEST_F(Rotor, DrillFreezesItsAnimationWhilePaused) {
  StartLevel([&] { Make("Drill", {0, 0, 0}); });
  auto* animator = world.FindWithTag("Drill")->GetComponent<engine::Animator>();
  RunFor(0.1f);
  Pause();
  EXPECT_EQ(animator->Speed(), 0.0f);
  // Sampled once the pause has begun, so the exact comparison after another second catches even
  // one frame of progress.
  const float at = animator->NormalizedTime();
  RunFor(1);
  EXPECT_EQ(animator->NormalizedTime(), at);
  Resume();
  EXPECT_EQ(animator->Speed(), 1.0f);
}
