#include <cstring>

#include "PhysicsFixture.h"
#include "engine/core/DataError.h"
#include "engine/render/Drawable.h"

using namespace physics_test;

namespace {

struct Bodies : PhysicsFixture {
  // Highest point reached after an upward impulse, relative to the start.
  float Rise(GameObject& o, Rigidbody& rb, Vec3 impulse) {
    float start = o.transform().Position().y, top = start;
    rb.AddImpulse(impulse);
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      top = std::max(top, o.transform().Position().y);
    }
    return top - start;
  }
};

struct LineCounter : DrawContext {
  int lines = 0;
  void Sprite(const SpriteDraw&) override {}
  void Text(const TextDraw&) override {}
  void Line(Vec3, Vec3, Color) override { ++lines; }
};

}  // namespace

TEST_F(Bodies, AJumpImpulseRisesByMomentumOverGravityWhateverTheColliderSize) {
  // The hero's feel: mass 10, impulse 160, gravity -100 rises v^2 / 2g = 1.28 units.
  float rise[2];
  for (int i = 0; i < 2; ++i) {
    NewWorld();
    GameObject& o = Object("Hero", {0, 0});
    Box(o, i == 0 ? Vec3{1, 1} : Vec3{3, 0.5f});
    Rigidbody& rb = Body(o, 10);
    Frames(1);  // the body exists
    EXPECT_EQ(world->Physics().Gravity(), (Vec3{0, -100, 0}));
    Vec3 before = rb.Velocity();
    rb.AddImpulse({0, 160});
    EXPECT_FLOAT_EQ(rb.Velocity().y - before.y, 16.0f);  // exactly the given mass
    rb.SetVelocity({0, 0});
    rise[i] = Rise(o, rb, {0, 160});
  }
  EXPECT_NEAR(rise[0], 1.28f, 0.15f);  // a 60 Hz step loses a little of the continuous arc
  EXPECT_EQ(rise[0], rise[1]);
}

TEST_F(Bodies, ValuesSetBeforeTheBodyExistsAreAppliedWhenItIsMade) {
  GameObject& o = Object("Ball", {0, 0});
  o.AddComponent<SphereCollider>();
  Rigidbody& rb = Body(o, 2);
  rb.useGravity = false;
  rb.SetVelocity({5, 0});
  rb.AddImpulse({2, 0});             // +1 u/s on mass 2
  rb.SetAngularVelocity({0, 0, 3});  // rad/s
  EXPECT_EQ(rb.Velocity(), (Vec3{6, 0, 0}));
  Frames(60);
  EXPECT_NEAR(o.transform().Position().x, 6.0f, 1e-3);
  EXPECT_NEAR(o.transform().Position().y, 0.0f, 1e-6);
  // 3 rad/s fading by the default angular drag of 0.05/s: about 2.93 rad in the second.
  EXPECT_NEAR(o.transform().Rotation().ZDegrees(), 167.6f, 1.5f);

  // A field written directly reaches the body at the next step.
  rb.useGravity = true;
  Frames(1);
  EXPECT_LT(rb.Velocity().y, -1.0f);
}

TEST_F(Bodies, MovedTransformsReachBodiesAndStepsWriteBackKeepingDepth) {
  Ground("Ground", {0, -0.5f}, {40, 1});
  GameObject& o = Object("Box", {0, 0.5f, 7});
  Box(o, {1, 1});
  Rigidbody& rb = Body(o, 10);
  rb.freezeRotation = true;
  Frames(10);
  o.transform().SetPosition({10, 4, 7});  // code moves it: the body follows
  Frames(1);
  Vec3 p = o.transform().Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_LT(p.y, 4);
  EXPECT_GT(p.y, 3.9f);
  EXPECT_EQ(p.z, 7);
  Frames(60);
  EXPECT_NEAR(o.transform().Position().y, 0.5f, 0.03f);

  // Sliding at the hero's run speed, friction 0.4 on both sides stops it after
  // v^2 / (2 * 0.4 * 100) = 5 units.
  rb.SetVelocity({20, 0});
  Frames(60);
  EXPECT_NEAR(o.transform().Position().x, 15, 0.3f);
  EXPECT_NEAR(o.transform().Position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, ChildCollidersMoveWithTheNearestBodyUpTheChain) {
  Ground("Ground", {0, -0.5f}, {40, 1});
  GameObject& cart = Object("Cart", {0, 3});
  Rigidbody& rb = Body(cart, 10);
  rb.freezeRotation = true;
  GameObject& arm = Object("Arm", {0, 0}, &cart);  // no collider of its own
  GameObject& wheel = Object("Wheel", {2, 0}, &arm);
  auto& circle = wheel.AddComponent<SphereCollider>();
  circle.radius = 0.5f;
  Frames(120);
  EXPECT_EQ(circle.AttachedRigidbody(), &rb);
  EXPECT_NEAR(wheel.transform().Position().y, 0.5f, 0.03f);  // the wheel, offset from the body, rests on the ground
  EXPECT_NEAR(wheel.transform().Position().x, 2, 1e-3);
  EXPECT_NEAR(cart.transform().Position().x, 0, 1e-3);

  // A body that stops taking part leaves its colliders static where they are.
  rb.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(world->Physics().Raycast({2, 5}, {0, -1}, 10, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.object, &wheel);

  // Moved under another body, it rides that one from the next step; at the root it is static again.
  GameObject& sled = Object("Sled", {10, 30});
  Rigidbody& falling = Body(sled);
  Frames(1);
  wheel.transform().SetParent(&sled.transform(), false);
  wheel.transform().SetLocalPosition({0, 0});
  Frames(1);
  EXPECT_EQ(circle.AttachedRigidbody(), &falling);
  // Moved on its body while the body falls, it sits where it was put at the next step.
  wheel.transform().SetLocalPosition({3, 0});
  Frames(1);
  const float sledY = sled.transform().Position().y;
  ASSERT_TRUE(world->Physics().Raycast({13, sledY + 5}, {0, -1}, 10, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.object, &wheel);
  EXPECT_NEAR(hit.point.y, sledY + 0.5f, 0.05f);
  wheel.transform().SetParent(nullptr);
  Frames(1);
  EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
}

TEST_F(Bodies, ScaleScalesShapesAndFieldChangesRebuildThem) {
  GameObject& o = Object("Plank", {1, 2});
  o.transform().SetLocalScale({2, -3, 1});
  BoxCollider& box = Box(o, {1, 1});
  box.center = {0.5f, 0};
  Bounds b = box.Bounds();
  EXPECT_NEAR(b.min.x, 1, 1e-5);
  EXPECT_NEAR(b.max.x, 3, 1e-5);
  EXPECT_NEAR(b.min.y, 0.5f, 1e-5);
  EXPECT_NEAR(b.max.y, 3.5f, 1e-5);
  GameObject& ball = Object("Ball", {0, 0});
  ball.transform().SetLocalScale({2, 1, 1});
  auto& circle = ball.AddComponent<SphereCollider>();
  EXPECT_NEAR(circle.Bounds().max.x, 1, 1e-6);  // radius 0.5 times the larger scale
  EXPECT_TRUE(box.ContainsPoint({2.9f, 3.4f}));
  EXPECT_FALSE(box.ContainsPoint({0.9f, 2}));
  Frames(1);

  RaycastHit hit;
  ASSERT_TRUE(world->Physics().Raycast({10, 2}, {-1, 0}, 20, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, 3, 0.02);
  box.size = {2, 1, 1};  // now reaches x = 4
  Frames(1);
  ASSERT_TRUE(world->Physics().Raycast({10, 2}, {-1, 0}, 20, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, 4, 0.02);
}

TEST_F(Bodies, MassIsExactAndBadDataIsRefused) {
  GameObject& o = Object("Heavy", {0, 0});
  Box(o, {5, 5});
  Rigidbody& rb = Body(o, 10);
  Frames(1);
  rb.useGravity = false;
  rb.SetVelocity({});
  rb.AddImpulse({30, 0});
  EXPECT_FLOAT_EQ(rb.Velocity().x, 3);
  rb.SetMass(3);
  rb.SetVelocity({});
  rb.AddImpulse({30, 0});
  EXPECT_FLOAT_EQ(rb.Velocity().x, 10);

  GameObject& bad = world->CreateDormantObject("Bad");
  bad.AddComponent<Rigidbody>().mass = 0;
  EXPECT_THROW(world->WakeTree(bad), DataError);
  GameObject& badBox = world->CreateDormantObject("BadBox");
  badBox.AddComponent<BoxCollider>().size = {-1, 1, 1};
  EXPECT_THROW(world->WakeTree(badBox), DataError);
}

TEST_F(Bodies, DebugDrawOutlinesEveryParticipatingCollider) {
  Box(Object("A", {0, 0}), {1, 1});
  Object("B", {3, 0}).AddComponent<SphereCollider>();
  BoxCollider& off = Box(Object("C", {6, 0}), {1, 1}, true);
  off.SetEnabled(false);
  LineCounter lines;
  world->Physics().DebugDraw(lines);
  EXPECT_EQ(lines.lines, 4 + 25);
}
