#include <functional>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

struct ContactRules : PhysicsFixture {
  // A hero that rests on the ground at y = 0.5 inside a trigger zone, with a feet
  // sensor (child trigger) reaching into the ground.
  GameObject* hero = nullptr;
  GameObject* feet = nullptr;
  GameObject* zone = nullptr;
  Rigidbody* heroBody = nullptr;

  void HeroOnGroundInZone() {
    Ground("Ground", {0, -0.5f}, {20, 1});
    zone = &Object("Zone", {0, 1});
    Box(*zone, {4, 4}, true);
    hero = &Object("Hero", {0, 0.52f});
    Box(*hero, {1, 1});
    heroBody = &Body(*hero, 10);
    heroBody->freezeRotation = true;
    feet = &Object("Feet", {0, -0.5f}, hero);
    feet->SetLayer(2);
    Box(*feet, {0.8f, 0.2f}, true);
    Frames(30);
  }
};

}  // namespace

TEST_F(ContactRules, TriggerContactsReachTheColliderAndItsBodysObjectOnce) {
  zone = &Object("Zone", {0, 0});
  Box(*zone, {4, 1}, true);
  hero = &Object("Hero", {0, 5});
  Box(*hero, {1, 1});
  Body(*hero, 10);
  feet = &Object("Feet", {0, -0.5f}, hero);
  Box(*feet, {0.8f, 0.2f}, true);
  Frames(60);  // falls through the zone and out below it

  for (const char* what : {"enter", "exit"}) {
    SCOPED_TRACE(what);
    std::string w = what;
    EXPECT_EQ(Count("Hero " + w + " Zone via Hero"), 1u) << Joined();
    EXPECT_EQ(Count("Hero " + w + " Zone via Feet"), 1u);  // a child's contact reaches its body's object
    EXPECT_EQ(Count("Feet " + w + " Zone via Feet"), 1u);
    EXPECT_EQ(Count("Zone " + w + " Hero via Zone"), 1u);
    EXPECT_EQ(Count("Zone " + w + " Feet via Zone"), 1u);
  }
  EXPECT_EQ(log.size(), 10u) << Joined();
  EXPECT_LT(hero->transform().Position().y, -1.0f);  // a trigger pushes nothing
}

TEST_F(ContactRules, SolidContactReportsOneCollisionEnterWithTheMeetingSeenFromEachSide) {
  Ground("Ground", {0, -0.5f}, {20, 1});
  GameObject& box = Object("Box", {0, 3});
  Box(box, {1, 1});
  Body(box, 10).freezeRotation = true;
  Frames(120);  // lands and rests

  // The ground joined first, so its side hears first.
  ASSERT_EQ(log, (std::vector<std::string>{"Ground hit Box via Ground", "Box hit Ground via Box"}));
  EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.03f);
  const Contact& c = box.GetComponent<ContactLog>()->lastHit;
  EXPECT_EQ(c.otherTag, "Terrain");
  EXPECT_EQ(c.otherRigidbody, nullptr);
  EXPECT_NEAR(c.normal.x, 0, 1e-4);
  EXPECT_NEAR(c.normal.y, 1, 1e-4);             // from the ground towards the box
  EXPECT_GT(c.relativeVelocity.y, 10);          // the ground rises towards the falling box
  EXPECT_NEAR(c.point.y, 0, 0.05);
  const Contact& g = world->Find("Ground")->GetComponent<ContactLog>()->lastHit;
  EXPECT_NEAR(g.normal.y, -1, 1e-4);
  EXPECT_LT(g.relativeVelocity.y, -10);
  EXPECT_EQ(g.otherRigidbody, box.GetComponent<Rigidbody>());
}

TEST_F(ContactRules, ColliderThatLeavesReportsNoExit) {
  struct Case {
    const char* name;
    std::function<void(ContactRules&)> leave;
  };
  const Case cases[] = {
      {"zone collider disabled", [](ContactRules& f) { f.zone->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"zone destroyed", [](ContactRules& f) { f.world->Destroy(*f.zone); }},
      {"zone deactivated", [](ContactRules& f) { f.zone->SetActive(false); }},
      {"feet sensor disabled", [](ContactRules& f) { f.feet->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"hero destroyed", [](ContactRules& f) { f.world->Destroy(*f.hero); }},
      {"hero body disabled", [](ContactRules& f) { f.heroBody->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    HeroOnGroundInZone();
    ASSERT_EQ(Count("Feet enter Ground via Feet"), 1u) << Joined();
    ASSERT_EQ(Count("Zone enter Hero via Zone"), 1u);
    log.clear();
    c.leave(*this);
    Frames(30);
    for (const std::string& line : log) EXPECT_EQ(line.find(" exit "), std::string::npos) << line;
    // A Rigidbody switched off leaves its colliders static where they are: still in touch, nothing new.
    if (std::string(c.name) == "hero body disabled") {
      EXPECT_TRUE(log.empty()) << Joined();
    }
  }
}

TEST_F(ContactRules, EnablingAColliderOverSomethingReportsTheEnterAtTheNextStep) {
  HeroOnGroundInZone();
  BoxCollider& sensor = *feet->GetComponent<BoxCollider>();
  log.clear();

  // Off in one step, on in the next: the ground is met again, and never left.
  sensor.SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(log.empty()) << Joined();
  sensor.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Ground enter Feet via Ground", "Feet enter Ground via Feet",
                                           "Hero enter Ground via Feet"}));

  // Off and on again before a step: the same.
  log.clear();
  sensor.SetEnabled(false);
  sensor.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Count("Feet enter Ground via Feet"), 1u) << Joined();

  // A collider that starts switched off reports nothing until it is switched on.
  log.clear();
  GameObject& late = Object("Late", {0, 1});
  BoxCollider& lateBox = Box(late, {6, 6}, true);
  lateBox.SetEnabled(false);
  Frames(10);
  EXPECT_TRUE(log.empty()) << Joined();
  lateBox.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Count("Late enter Hero via Late"), 1u) << Joined();
  EXPECT_EQ(Count("Late enter Ground via Late"), 0u);  // two static colliders that never moved do not meet
}

TEST_F(ContactRules, PausingABodyAsKinematicReportsNothingNewForPairsThatStayInTouch) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&, bool)> setKinematic;
  };
  const Case cases[] = {
      {"setter", [](Rigidbody& rb, bool k) { rb.SetKinematic(k); }},
      {"field", [](Rigidbody& rb, bool k) { rb.isKinematic = k; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    HeroOnGroundInZone();
    // A kinematic saw also touches the hero through its trigger.
    GameObject& saw = Object("Saw", {0.9f, 0.6f});
    saw.AddComponent<SphereCollider>().isTrigger = true;
    Body(saw).isKinematic = true;
    heroBody->SetVelocity({3, 0});
    Frames(2);
    heroBody->SetVelocity({0, 0});
    Frames(2);
    ASSERT_EQ(Count("Saw enter Hero via Saw"), 1u) << Joined();
    size_t pairs = world->Physics().TouchingPairCount();
    Vec3 at = hero->transform().Position();
    log.clear();

    Vec3 kept = heroBody->Velocity();
    c.setKinematic(*heroBody, true);
    Frames(30);
    EXPECT_EQ(heroBody->Velocity(), Vec3{});
    EXPECT_EQ(hero->transform().Position(), at);  // frozen where it was
    EXPECT_EQ(world->Physics().TouchingPairCount(), pairs);
    c.setKinematic(*heroBody, false);
    heroBody->SetVelocity(kept);
    Frames(30);
    EXPECT_TRUE(log.empty()) << Joined();
    EXPECT_EQ(world->Physics().TouchingPairCount(), pairs);
  }
}

TEST_F(ContactRules, TriggersMeetStaticCollidersOnlyWhenOneSideIsKinematicOrMovedByCode) {
  struct Case {
    const char* name;
    bool moverIsTrigger, moverIsKinematic, targetIsTrigger;
    bool meets;
  };
  const Case cases[] = {
      {"kinematic trigger into static solid", true, true, false, true},
      {"moved static trigger into static solid", true, false, false, true},
      {"moved static solid into static trigger", false, false, true, true},
      {"kinematic solid into static trigger", false, true, true, true},
      {"moved static trigger into static trigger", true, false, true, true},
      {"kinematic solid into static solid", false, true, false, false},  // no collision between non-dynamic bodies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    GameObject& target = Object("Target", {0, 0});
    Box(target, {2, 2}, c.targetIsTrigger);
    GameObject& mover = Object("Mover", {-5, 0});
    Box(mover, {1, 1}, c.moverIsTrigger);
    if (c.moverIsKinematic) Body(mover).isKinematic = true;
    // Objects placed overlapping and never moved: static against static does not meet.
    GameObject& still = Object("Still", {0, 0.5f});
    Box(still, {1, 1}, true);
    for (int i = 0; i < 20; ++i) {  // across the target and out the other side
      mover.transform().SetPosition({-5.0f + 0.5f * float(i), 0});
      Frames(1);
    }
    size_t expected = c.meets ? 1 : 0;
    EXPECT_EQ(Count("Mover enter Target via Mover"), expected) << Joined();
    EXPECT_EQ(Count("Target enter Mover via Target"), expected);
    EXPECT_EQ(Count("Mover exit Target via Mover"), expected);
    EXPECT_EQ(Count("Still enter Target via Still"), 0u);
    EXPECT_EQ(Count("Mover hit Target via Mover"), 0u);
  }
}

TEST_F(ContactRules, AStillMoverMeetsWhatComesToItWithoutMoving) {
  enum class Change { made, grown, enabled };
  struct Case {
    const char* name;
    bool kinematic;  // else a static trigger moved by code once, then left still
    Change change;
  };
  const Case cases[] = {
      {"box made on a still kinematic trigger", true, Change::made},
      {"box grown into a still kinematic trigger", true, Change::grown},
      {"box enabled on a still kinematic trigger", true, Change::enabled},
      {"box made on a still moved trigger", false, Change::made},
      {"box grown into a still moved trigger", false, Change::grown},
      {"box enabled on a still moved trigger", false, Change::enabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    GameObject& mover = Object("Mover", {-3, 0});
    Box(mover, {1, 1}, true);
    if (c.kinematic) Body(mover).isKinematic = true;
    Frames(1);
    mover.transform().SetPosition({0, 0});
    Frames(30);  // long still
    GameObject* box = nullptr;
    BoxCollider* solid = nullptr;
    auto make = [&](float x) {
      box = &Object("Box", {x, 0});
      solid = &Box(*box, {1, 1});
    };
    if (c.change == Change::grown) make(3);
    if (c.change == Change::enabled) {
      make(0);
      solid->SetEnabled(false);
    }
    Frames(5);
    EXPECT_EQ(Count("Mover enter Box via Mover"), 0u) << Joined();
    if (c.change == Change::made) make(0);
    if (c.change == Change::grown) solid->size = {6, 1, 1};
    if (c.change == Change::enabled) solid->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Count("Mover enter Box via Mover"), 1u) << Joined();
    EXPECT_EQ(Count("Box enter Mover via Box"), 1u);
    // Shrunk away from it, the box leaves it.
    solid->size = {0.2f, 0.2f, 1};
    solid->center = {c.change == Change::grown ? 0.0f : 2.0f, 0, 0};
    Frames(2);
    EXPECT_EQ(Count("Mover exit Box via Mover"), 1u) << Joined();
  }
}

TEST_F(ContactRules, StaticColliderMovedByCodeMeetsADynamicBodysTrigger) {
  GameObject& hero = Object("Hero", {0, 0});
  Body(hero, 10).useGravity = false;
  GameObject& sensor = Object("Sensor", {0, 0}, &hero);
  Box(sensor, {1, 1}, true);
  GameObject& saw = Object("Saw", {4, 0});
  saw.tag = "Saw";
  saw.AddComponent<SphereCollider>().radius = 0.5f;
  for (int i = 0; i < 10; ++i) {
    saw.transform().SetPosition({4.0f - 0.5f * float(i), 0});
    Frames(1);
  }
  EXPECT_EQ(Count("Hero enter Saw via Sensor"), 1u) << Joined();
  EXPECT_EQ(Count("Sensor enter Saw via Sensor"), 1u);
  EXPECT_EQ(Count("Saw enter Sensor via Saw"), 1u);
  EXPECT_EQ(hero.GetComponent<ContactLog>()->lastHit.otherCollider, nullptr);  // no solid contact
}

TEST_F(ContactRules, CollisionMatrixDecidesWhichLayersMeet) {
  // Sensor layer meets only Terrain; Ghost meets nothing.
  Ground("Ground", {0, -0.5f}, {20, 1});
  Ground("GhostFloor", {0, 3}, {20, 0.2f}, 3);
  GameObject& saw = Object("Saw", {0, 0.5f});
  Box(saw, {3, 3}, true);
  GameObject& hero = Object("Hero", {0, 6});
  Box(hero, {1, 1});
  Body(hero).freezeRotation = true;
  GameObject& feet = Object("Feet", {0, -0.5f}, &hero);
  feet.SetLayer(2);
  Box(feet, {0.8f, 0.2f}, true);
  GameObject& kinematicSensor = Object("KinematicSensor", {5, 0.5f});
  kinematicSensor.SetLayer(2);
  Box(kinematicSensor, {1, 1}, true);
  Body(kinematicSensor).isKinematic = true;
  GameObject& post = Object("Post", {5, 1});  // Default layer, static: the kinematic sensor ignores it
  Box(post, {0.5f, 4});
  for (int i = 0; i < 60; ++i) {
    kinematicSensor.transform().SetPosition({5, 0.5f - 0.01f * float(i)});
    Frames(1);
  }

  EXPECT_NEAR(hero.transform().Position().y, 0.5f, 0.03f);  // fell through the ghost floor onto the ground
  EXPECT_EQ(Count("Hero hit GhostFloor via Hero"), 0u) << Joined();
  EXPECT_EQ(Count("Feet enter Ground via Feet"), 1u);
  EXPECT_EQ(Count("Feet enter Saw via Feet"), 0u);     // the sensor layer meets only terrain
  EXPECT_EQ(Count("Hero enter Saw via Hero"), 1u);     // the hero's own collider does meet the saw
  EXPECT_EQ(Count("KinematicSensor enter Ground via KinematicSensor"), 1u);
  EXPECT_EQ(Count("KinematicSensor enter Post via KinematicSensor"), 0u);
}

TEST_F(ContactRules, ObjectsDestroyedDuringDeliveryHearNothingMore) {
  // The hero joins first, so of each contact its side hears first.
  auto setUp = [&](bool heroDestroysItself) {
    NewWorld();
    GameObject& hero = Object("Hero", {0, 0});
    Box(hero, {1, 1});
    Body(hero).useGravity = false;
    GameObject& key = Object("Key", {0, 0});
    Box(key, {0.5f, 0.5f}, true);
    GameObject& coin = Object("Coin", {0.2f, 0});
    Box(coin, {0.5f, 0.5f}, true);
    hero.GetComponent<ContactLog>()->onEnter = [this, &hero, heroDestroysItself](const Contact& c) {
      if (c.otherObject->name == "Key") world->Destroy(heroDestroysItself ? hero : *c.otherObject);
    };
    Frames(3);
  };

  setUp(false);
  EXPECT_EQ(log, (std::vector<std::string>{"Hero enter Key via Hero", "Hero enter Coin via Hero", "Coin enter Hero via Coin"}));
  setUp(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Hero enter Key via Hero"}));
}
