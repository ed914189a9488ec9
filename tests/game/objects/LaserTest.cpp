// Laser caps and beams: the cycle and its phases, the beam's place, turn and
// once-worked-out stretch, the sorting layer, pause and reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/LaserBeamManager.h"
#include "game/objects/LaserCapManager.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::LaserCapManager;

namespace {

struct Laser : HazardTestWorld {
  LaserCapManager* cap = nullptr;
  LaserCapManager* other = nullptr;

  // A main cap at `from` linked to a plain cap at `to`.
  void StartWithLaser(float wait, float show, float beam, engine::Vec3 from = {0, 2, 0}, engine::Vec3 to = {6, 2, 0}) {
    StartLevel([&] { MakePair(wait, show, beam, from, to); });
  }
  void MakePair(float wait, float show, float beam, engine::Vec3 from, engine::Vec3 to) {
    other = Make("LaserCap", to).GetComponent<LaserCapManager>();
    cap = Make("LaserCap", from).GetComponent<LaserCapManager>();
    cap->isMain = true;
    cap->linkedCap = &other->gameObject();
    cap->waitDuration = wait;
    cap->showDuration = show;
    cap->beamDuration = beam;
  }
  bool Hint() const { return bool(cap->laserHintLocal); }
  bool Beam() const { return Count("LaserBeam") > 0; }
  // "q" quiet, "h" warning, "b" beam, one letter per frame.
  std::string Phases(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      out += Beam() ? (Hint() ? '!' : 'b') : (Hint() ? 'h' : 'q');
    }
    return out;
  }
};

}  // namespace

// Quiet 0.5 s, warning 0.25 s, beam 0.25 s, again: 30, 15 and 15 frames.
TEST_F(Laser, CyclesQuietWarningBeamStartingQuiet) {
  StartWithLaser(0.5f, 0.25f, 0.25f);
  const std::string once = std::string(29, 'q') + std::string(15, 'h') + std::string(15, 'b') + 'q';
  const std::string cycle = Phases(120);
  EXPECT_EQ(cycle.substr(0, 60), once);
  EXPECT_EQ(cycle.substr(60, 30), std::string(29, 'q') + 'h');
  EXPECT_EQ(cycle.substr(90), std::string(14, 'h') + std::string(15, 'b') + 'q');
}

TEST_F(Laser, NoShowTimeBeamComesInTheFrameTheWaitEnds) {
  StartWithLaser(0.5f, 0, 0.25f);
  const std::string phases = Phases(45);
  EXPECT_EQ(phases.substr(0, 31), std::string(29, 'q') + "bb");
  EXPECT_EQ(phases.find('h'), std::string::npos) << "the warning came and went within the frame";
}

// With every phase of no length a warning and a beam come and go inside each
// frame: nothing is left at the frame's end, but the beam did exist (its
// stretch was worked out) and the cycle stands in its quiet phase.
TEST_F(Laser, AllPhasesOfNoLengthPassWithinEveryFrame) {
  StartWithLaser(0, 0, 0);
  EXPECT_NE(cap->beamScale, (engine::Vec3{}));
  for (int i = 0; i < 5; ++i) {
    world.Frame();
    EXPECT_EQ(Count("LaserBeam"), 0);
    EXPECT_FALSE(Hint());
    EXPECT_TRUE(cap->isWaiting);
    EXPECT_EQ(cap->waitEndTime, Now());
  }
}

// Side by side: unturned; one above the other: turned 90 degrees. Either way
// the beam's length (its local x) is stretched to span the caps, and what is
// drawn and what hurts are a long thin strip along the caps' line. Both
// midway, a hundredth behind the caps.
TEST_F(Laser, BeamSitsMidwayTurnedAndStretchedAlongTheCapsLine) {
  struct Case {
    engine::Vec3 from, to;
    float degrees;
    engine::Vec3 scale;
  };
  // The beam template is 1 x 0.2 units, so its drawn box is 1 unit along the
  // line either way; the caps' z differ by the 0.01 raise of the far one.
  const float six = std::sqrt(36.0f + 0.0001f);
  for (Case c : {Case{{0, 2, 0}, {6, 2, 0}, 0, {six, 1, 1}}, Case{{3, -4, 0}, {3, 2, 0}, 90, {six, 1, 1}}}) {
    SCOPED_TRACE(c.degrees);
    MakePair(0.1f, 0.1f, 1, c.from, c.to);
    Frames(20);
    auto beams = world.FindGameObjectsWithTag("LaserBeam");
    ASSERT_EQ(beams.size(), 1u);
    engine::GameObject& beam = *beams[0];
    const engine::Vec3 middle = (c.from + c.to) / 2 + engine::Vec3{0, 0, 0.01f};
    EXPECT_NEAR(engine::Vec3::Distance(beam.transform().Position(), middle), 0, 1e-5f);
    EXPECT_NEAR(beam.transform().Rotation().ZDegrees(), c.degrees, 1e-3f);
    EXPECT_NEAR(cap->beamScale.x, c.scale.x, 1e-4f);
    EXPECT_NEAR(cap->beamScale.y, c.scale.y, 1e-3f);
    EXPECT_EQ(beam.transform().Parent(), &cap->transform()) << "the beam hangs from its cap";
    // Drawn 0.3 across and the caps' distance along; the collider 0.18 across.
    const bool vertical = c.degrees != 0;
    const engine::Vec3 drawn = beam.GetComponent<engine::SpriteRenderer>()->Bounds().Size();
    const engine::Vec3 hurts = beam.GetComponent<engine::BoxCollider>()->Bounds().Size();
    EXPECT_NEAR(vertical ? drawn.y : drawn.x, 6, 1e-3f);
    EXPECT_NEAR(vertical ? drawn.x : drawn.y, 0.3f, 1e-3f);
    EXPECT_NEAR(vertical ? hurts.y : hurts.x, 6, 1e-3f);
    EXPECT_NEAR(vertical ? hurts.x : hurts.y, 0.18f, 1e-3f);
    EXPECT_EQ(cap->laserHintLocal.Get(), nullptr);
    cap->Reset();
    cap->isMain = false;
  }
}

// Worked out from the first beam; later beams and warnings, also after a
// level reset, reuse it even when the template's size has changed.
TEST_F(Laser, StretchIsWorkedOutOnceAndSurvivesResets) {
  StartWithLaser(0.2f, 0.2f, 0.2f);
  RunFor(0.5f);
  const engine::Vec3 scale = cap->beamScale;
  ASSERT_NEAR(scale.x, 6, 1e-3f);
  gameManager->Reset();
  EXPECT_EQ(cap->beamScale, scale);
  EXPECT_FALSE(cap->isWaiting || cap->isShowing || cap->isBeaming);
  EXPECT_EQ(Count("LaserBeam"), 0);
  EXPECT_FALSE(Hint());
  cap->transform().SetPosition({-6, 2, 0});  // worked out again, the stretch would double
  RunFor(0.3f);
  ASSERT_TRUE(Hint());
  EXPECT_EQ(cap->laserHintLocal->transform().LocalScale(), scale);
  RunFor(0.2f);
  ASSERT_EQ(Count("LaserBeam"), 1);
  EXPECT_EQ(world.FindWithTag("LaserBeam")->transform().LocalScale(), scale);
}

TEST_F(Laser, FirstWarningAlreadySpansTheCaps) {
  StartWithLaser(0.1f, 1, 1);
  RunFor(0.2f);
  ASSERT_TRUE(Hint());
  auto* renderer = cap->laserHintLocal->GetComponent<engine::SpriteRenderer>();
  EXPECT_NEAR(renderer->Bounds().Size().x, 6, 1e-3f);
  EXPECT_EQ(cap->laserHintLocal->transform().Parent(), nullptr) << "the warning is not attached";
}

TEST_F(Laser, BeamSortingLayerEmptyMeansDefault) {
  for (const char* layer : {"", "Foreground"}) {
    SCOPED_TRACE(layer);
    MakePair(0, 0, 1, {0, 0, 0}, {4, 0, 0});
    cap->laserBeamLayer = layer;
    Frames(2);
    engine::GameObject* beam = cap->laserBeamLocal.Get();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetComponent<engine::SpriteRenderer>()->SortingLayer(), *layer ? layer : "Default");
    cap->Reset();
    cap->isMain = false;
  }
}

TEST_F(Laser, PlainCapShowsNothingAndItsResetAndFixTimesDoNothing) {
  StartWithLaser(0.1f, 0.1f, 0.1f);
  other->waitEndTime = 3;
  other->FixTimes(10);
  other->Reset();
  EXPECT_EQ(other->waitEndTime, 3.0f);
  RunFor(1);
  EXPECT_FALSE(other->isWaiting || other->isShowing || other->isBeaming);
  EXPECT_FALSE(other->laserHintLocal || other->laserBeamLocal);
  EXPECT_EQ(other->beamScale, (engine::Vec3{}));
}

// Paused during the warning for 10 s: the warning stays, the beam comes 10 s
// later than it would have, never during the pause, and the beam's animation
// stands still while the level is paused.
TEST_F(Laser, TenSecondPauseShiftsEveryPhaseAndFreezesTheBeam) {
  StartWithLaser(0.5f, 0.5f, 0.5f);
  RunFor(0.75f);
  ASSERT_TRUE(Hint());
  const float showEnd = cap->showEndTime;
  PauseFor(10);
  EXPECT_TRUE(Hint());
  EXPECT_EQ(Count("LaserBeam"), 0);
  EXPECT_NEAR(cap->showEndTime, showEnd + 10, 1e-3f);
  const std::string phases = Phases(30);
  EXPECT_EQ(phases, std::string(14, 'h') + std::string(16, 'b'));
  Pause();
  auto* animator = world.FindWithTag("LaserBeam")->GetComponent<engine::Animator>();
  EXPECT_EQ(animator->Speed(), 0.0f);
  const float beamEnd = cap->beamEndTime;
  RunFor(10);
  EXPECT_EQ(Count("LaserBeam"), 1);
  Resume();
  EXPECT_EQ(animator->Speed(), 1.0f);
  EXPECT_NEAR(cap->beamEndTime, beamEnd + 10, 1e-3f);
  EXPECT_NEAR(cap->waitEndTime, 0.5f + 20, 1e-3f) << "shifted by both pauses";
}

TEST_F(Laser, CapsOffAnyLineAreBadData) {
  MakePair(1, 1, 1, {0, 0, 0}, {3, 1, 0});
  EXPECT_THAT(gametest::DataErrorOf([&] { world.Frame(); }), ::testing::HasSubstr("one horizontal or one vertical line"));
}
