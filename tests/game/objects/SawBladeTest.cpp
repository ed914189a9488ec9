// Saw blades: the spin by size, the shuttle and its exact turns at both ends,
// pause and reset.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/objects/SawBladeManager.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::Base;
using game::SawBladeManager;

namespace {

struct SawBlade : HazardTestWorld {
  SawBladeManager* saw = nullptr;

  // A dynamic small blade at `at`, placed before the level starts.
  void StartWithSaw(Base::Direction direction, float speed, float length, engine::Vec3 at = {5, 5, 0},
                    bool dynamic = true) {
    StartLevel([&] {
      engine::GameObject& o = Make("SawSmall", at);
      saw = o.GetComponent<SawBladeManager>();
      saw->dynamic = dynamic;
      saw->direction = direction;
      saw->speed = speed;
      saw->length = length;
    });
  }
  engine::Vec3 Position() const { return saw->transform().Position(); }
  engine::Vec3 Spin() const { return saw->gameObject().GetComponent<engine::Rigidbody>()->AngularVelocity(); }
};

// Coordinate along the travel axis and its sign towards the end point.
float Along(engine::Vec3 p, Base::Direction d) {
  switch (d) {
    case Base::Direction::right: return p.x;
    case Base::Direction::left: return -p.x;
    case Base::Direction::up: return p.y;
    case Base::Direction::down: return -p.y;
  }
  return 0;
}

class SawBladeTurns : public SawBlade, public ::testing::WithParamInterface<Base::Direction> {};

}  // namespace

// The blade never passes either end, lands on it exactly and turns in that same frame.
TEST_P(SawBladeTurns, LandsExactlyOnEachEndAndTurnsThere) {
  const Base::Direction start = GetParam();
  StartWithSaw(start, 7, 2);  // 7/60 per frame: the last step of each leg is a short one
  const engine::Vec3 home = saw->StartPosition();
  const engine::Vec3 end = saw->EndPosition();
  ASSERT_NEAR(engine::Vec3::Distance(home, end), 2.0f, 1e-6f);
  const Base::Direction back = Base::Parse<Base::Direction>(start == Base::Direction::right  ? "left"
                                                            : start == Base::Direction::left ? "right"
                                                            : start == Base::Direction::up   ? "down"
                                                                                             : "up").value();

  int endArrivals = 0, homeArrivals = 0;
  for (int frame = 0; frame < 200; ++frame) {
    const float before = Along(Position(), start);
    world.Frame();
    const float along = Along(Position(), start);
    EXPECT_LE(along, Along(end, start) + 1e-6f) << "frame " << frame;
    EXPECT_GE(along, Along(home, start) - 1e-6f) << "frame " << frame;
    if (Position() == end) {
      ++endArrivals;
      EXPECT_EQ(saw->direction, back) << "turns in the frame it arrives, frame " << frame;
    } else if (Position() == home) {
      ++homeArrivals;
      EXPECT_EQ(saw->direction, start) << "frame " << frame;
    } else {
      // Between the ends the direction names the sense of travel.
      EXPECT_EQ(along > before, saw->direction == start) << "frame " << frame;
    }
  }
  // 2 units at 7/s: a leg takes 18 frames, so 200 frames see several of each.
  EXPECT_GE(endArrivals, 4);
  EXPECT_GE(homeArrivals, 4);
}

INSTANTIATE_TEST_SUITE_P(EveryDirection, SawBladeTurns,
                         ::testing::Values(Base::Direction::right, Base::Direction::left, Base::Direction::up,
                                           Base::Direction::down),
                         [](const auto& info) { return std::string(Base::Name(info.param)); });

TEST_F(SawBlade, EndPointLiesAlongTheStartDirectionAndStaysFixed) {
  StartWithSaw(Base::Direction::down, 3, 4, {2, 9, 0});
  EXPECT_EQ(saw->StartPosition(), (engine::Vec3{2, 9, 0}));
  EXPECT_EQ(saw->EndPosition(), (engine::Vec3{2, 5, 0}));
  EXPECT_EQ(saw->StartDirection(), Base::Direction::down);
  RunFor(3);
  EXPECT_EQ(saw->EndPosition(), (engine::Vec3{2, 5, 0}));
}

// A move that stays on an end turns the blade: no length, no speed, or the
// world's first frame (it lasts no time) all reverse it in place.
TEST_F(SawBlade, ReversesInPlaceWhenAMoveEndsOnAnEnd) {
  struct Case {
    float speed, length;
  };
  for (Case c : {Case{5, 0}, Case{0, 3}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", length " << c.length);
    saw = Make("SawTiny", {1, 1, 0}).GetComponent<SawBladeManager>();
    saw->dynamic = true;
    saw->speed = c.speed;
    saw->length = c.length;
    world.Frame();  // starts
    for (int frame = 0; frame < 6; ++frame) {
      const Base::Direction before = saw->direction;
      world.Frame();
      EXPECT_NE(saw->direction, before);
      EXPECT_EQ(Position(), (engine::Vec3{1, 1, 0}));
    }
  }
}

TEST_F(SawBlade, StaticBladeSpinsButNeverMovesNorResets) {
  StartWithSaw(Base::Direction::right, 10, 5, {3, 3, 0}, false);
  RunFor(1);
  EXPECT_EQ(Position(), (engine::Vec3{3, 3, 0}));
  EXPECT_EQ(Spin(), (engine::Vec3{0, 0, SawBladeManager::smallAngularVelocity}));
  saw->transform().SetPosition({4, 4, 0});
  gameManager->Reset();
  EXPECT_EQ(Position(), (engine::Vec3{4, 4, 0}));
}

TEST_F(SawBlade, SpinRateBySizeReappliedEveryFrame) {
  struct Case {
    const char* prefab;
    float rate;
  };
  StartLevel();
  for (Case c : {Case{"SawTiny", 10}, Case{"SawSmall", 20}, Case{"SawMedium", 40}, Case{"SawBig", 80}}) {
    SCOPED_TRACE(c.prefab);
    saw = Make(c.prefab).GetComponent<SawBladeManager>();
    Frames(2);
    EXPECT_EQ(Spin(), (engine::Vec3{0, 0, c.rate}));
    EXPECT_GT(std::abs(saw->transform().Rotation().ZDegrees()), 0.0f);
    // Something slows the blade: the next frame restores the rate.
    saw->gameObject().GetComponent<engine::Rigidbody>()->SetAngularVelocity({0, 0, 1});
    world.Frame();
    EXPECT_EQ(Spin(), (engine::Vec3{0, 0, c.rate}));
  }
  saw = Make("SawTiny").GetComponent<SawBladeManager>();
  saw->bladeSize = Base::Size(7);  // outside the four sizes
  Frames(2);
  EXPECT_EQ(Spin(), (engine::Vec3{}));
}

TEST_F(SawBlade, ResetPutsADynamicBladeBackAtItsStartHeadingItsStartWay) {
  StartWithSaw(Base::Direction::left, 6, 3, {8, 2, 0});
  RunFor(0.75f);  // past the far end and on the way home
  ASSERT_EQ(saw->direction, Base::Direction::right);
  ASSERT_NE(Position(), saw->StartPosition());
  gameManager->Reset();
  EXPECT_EQ(Position(), (engine::Vec3{8, 2, 0}));
  EXPECT_EQ(saw->direction, Base::Direction::left);
  world.Frame();
  EXPECT_LT(Position().x, 8.0f);
}

// A pause stops the spin at once and freezes the blade where it is; the first
// unpaused frame gives the spin back and the travel goes on from there.
TEST_F(SawBlade, PauseFreezesSpinAndTravelThenGoesOnFromThere) {
  StartWithSaw(Base::Direction::right, 1, 10, {0, 5, 0});
  RunFor(1);
  Pause();
  EXPECT_EQ(Spin(), (engine::Vec3{}));
  const engine::Vec3 at = Position();
  const float angle = saw->transform().Rotation().ZDegrees();
  RunFor(10);
  EXPECT_EQ(Position(), at);
  EXPECT_FLOAT_EQ(saw->transform().Rotation().ZDegrees(), angle);
  Resume();
  world.Frame();
  EXPECT_EQ(Spin(), (engine::Vec3{0, 0, SawBladeManager::smallAngularVelocity}));
  EXPECT_NEAR(Position().x, at.x + kFrame, 1e-4f);
}
