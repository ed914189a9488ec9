/*
 * Checks ray and point queries against one fixed row of colliders on the x axis. Each test builds
 * the row first, then queries the physics world directly; the contact log plays no part. Expected
 * distances follow from the collider sizes, so moving or resizing an object changes them.
 */
#include "PhysicsFixture.h"
#include "engine/core/DataError.h"
#include "engine/physics/RaycastHit.h"

using namespace physics_test;

namespace {

struct Raycasts : PhysicsFixture {
  GameObject* wall = nullptr;
  GameObject* target = nullptr;
  GameObject* zone = nullptr;

  // From the origin along +x: a trigger zone at 2, a terrain wall at 5, a target at 10.
  void Corridor() {
    zone = &Object("Zone", {2, 0});
    Box(*zone, {1, 4}, true);
    wall = &Ground("Wall", {5, 0}, {1, 4});
    target = &Object("Target", {10, 0});
    target->AddComponent<SphereCollider>().radius = 1;
    // Without this, the fixture's gravity of -100 would pull the ball off the ray's line during
    // the frame below.
    Body(*target).useGravity = false;
    Frames(1);
  }
};

}  // namespace

TEST_F(Raycasts, TerrainBlocksTheRayAndMasksChooseWhatItCanHit) {
  Corridor();
  PhysicsWorld& physics = world->Physics();
  RaycastHit hit;

  // The wall is 1 wide and centred at x = 5, so its near face is at 4.5.
  ASSERT_TRUE(physics.Raycast({0, 0}, {1, 0}, 20, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.object, wall);  // the trigger zone is passed through
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-5);
  EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());

  // The direction is not unit length, yet distance is in world units: 10 minus the radius 1 gives
  // 9.
  ASSERT_TRUE(physics.Raycast({0, 0}, {3, 0}, 20, physics.LayerMask({"Default"}), hit));
  EXPECT_EQ(hit.object, target);  // the wall is not on the mask
  EXPECT_NEAR(hit.distance, 9, 0.02f);

  ASSERT_TRUE(physics.Raycast({0, 0}, {1, 0}, 20, physics.LayerMask({"Default", "Terrain"}), hit, true));
  EXPECT_EQ(hit.object, zone);  // triggers when asked

  EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 4, PhysicsWorld::kAllLayers, hit));  // too short
  EXPECT_FALSE(physics.Raycast({0, 0}, {-1, 0}, 20, PhysicsWorld::kAllLayers, hit));
  // A zero direction hits nothing.
  EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0}, 20, PhysicsWorld::kAllLayers, hit));
  EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 20, physics.LayerMask(std::vector<std::string>{"Ghost"}), hit));

  EXPECT_THROW(physics.LayerMask({"Lava"}), DataError);
}

TEST_F(Raycasts, PointsFindTheCollidersThatContainThem) {
  Corridor();
  PhysicsWorld& physics = world->Physics();
  // Unlike a default raycast, a point query reports triggers; the zone spans y from -2 to 2.
  EXPECT_EQ(physics.OverlapPoint({2, 1}), (std::vector<Collider*>{zone->GetComponent<BoxCollider>()}));
  EXPECT_TRUE(physics.OverlapPoint({2, 1}, physics.LayerMask({"Terrain"})).empty());
  EXPECT_TRUE(physics.OverlapPoint({7, 0}).empty());

  // A disabled collider leaves at once.
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0}, {1, 0}, 20, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.object, target);
}
