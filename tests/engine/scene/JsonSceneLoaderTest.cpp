/*
 * Loads the fixture scenes into a world and checks what comes out: objects, transforms, component
 * fields, references, prefab instances and the order of Awake and Start. Each test gets a fresh
 * world from SceneFixture, whose `log` is filled by the Probe components through a global pointer.
 * Objects are looked up by name after the load and compared with values written in the fixture
 * files, so a change to those files has to be matched here. The later tests go on to instantiate a
 * prefab at run time and to replace one scene with another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "engine/core/DataError.h"

using namespace scene_test;

namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (GameObject* o : objects) out.push_back(o->name);
  return out;
}

// In component order, which the tests rely on: [0] is the first probe of the object and [1] the
// one added after it.
std::vector<Probe*> ProbesOf(GameObject& o) { return o.GetComponents<Probe>(); }

}  // namespace

TEST_F(SceneFixture, SceneBuildsObjectsChildrenTransformsAndEveryFieldKind) {
  world.LoadSceneNow("Basic");

  // The included scene comes first.
  EXPECT_EQ(world.AllObjects().front()->name, "Managers");

  GameObject& door = Named("Door");
  EXPECT_EQ(door.tag, "Door");
  EXPECT_EQ(door.Layer(), world.Settings().LayerIndex("Player"));
  EXPECT_EQ(door.transform().LocalPosition(), Vec3(3, 1, 0));
  EXPECT_NEAR(door.transform().LocalRotation().ZDegrees(), 90, 1e-4);
  EXPECT_EQ(door.transform().LocalScale(), Vec3(2, 2, 1));
  // An ASSERT, since GetChild(0) and GetChild(1) below need both children to exist.
  ASSERT_EQ(door.transform().ChildCount(), 2);
  GameObject& frame = door.transform().GetChild(0)->gameObject();
  GameObject& light = door.transform().GetChild(1)->gameObject();
  EXPECT_EQ(frame.name, "Frame");
  EXPECT_EQ(frame.transform().LocalPosition(), Vec3(0, 1, -0.5f));
  EXPECT_EQ(light.name, "Light");
  EXPECT_FALSE(light.ActiveSelf());
  EXPECT_TRUE(frame.ActiveInHierarchy());

  std::vector<Probe*> probes = ProbesOf(Named("Switch"));
  ASSERT_EQ(probes.size(), 2u);
  const Probe& p = *probes[0];
  EXPECT_EQ(p.target, &door);
  ASSERT_EQ(p.targets.size(), 3u);
  EXPECT_EQ(p.targets[0], &frame);
  EXPECT_EQ(p.targets[1], &light);  // "door/Light": a child by path
  // The third entry is an empty reference. It keeps its place in the list, which is why the size
  // above is 3.
  EXPECT_FALSE(p.targets[2]);
  EXPECT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.label, "hi");
  EXPECT_EQ(p.mode, Probe::Mode::patrol);
  EXPECT_EQ(p.offset, Vec3(1, 2, 0));
  EXPECT_EQ(p.tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(p.spawn.Name(), "Saw");
  EXPECT_EQ(p.weights, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(p.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_NEAR(p.turn.ZDegrees(), 45, 1e-4);
  EXPECT_TRUE(probes[0]->IsEnabled());
  EXPECT_FALSE(probes[1]->IsEnabled());

  // A reference to an object further down the file.
  EXPECT_EQ(ProbesOf(Named("Early"))[0]->target, &Named("Late"));
}

TEST_F(SceneFixture, EveryAwakeRunsBeforeAnyStartWithReferencesAlreadySet) {
  world.LoadSceneNow("Basic");
  world.Frame();
  // Entries carry the object's name, so an object with two probes appears twice. The second probes
  // of Switch and Saw A have no target and log a bare "Awake".
  std::vector<std::string> want{
      "Managers.Awake", "Switch.Awake+target", "Switch.Awake",  // the disabled probe wakes but does not start
      "Early.Awake+target", "Saw A.Awake+target", "Saw A.Awake", "Saw B.Awake+target",
      "Managers.Start", "Switch.Start", "Early.Start", "Saw A.Start", "Saw A.Start", "Saw B.Start"};
  EXPECT_EQ(log, want);
}

TEST_F(SceneFixture, FindByTagGivesActiveObjectsInFileOrder) {
  world.LoadSceneNow("Basic");
  EXPECT_EQ(Names(world.FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"Frame", "Late"}));  // Light is inactive
  EXPECT_EQ(Names(world.FindGameObjectsWithTag("Saw")), (std::vector<std::string>{"Saw A", "Saw B"}));
  EXPECT_EQ(world.FindWithTag("Manager"), &Named("Managers"));
}

TEST_F(SceneFixture, PrefabOverridesChangeOnlyThatInstance) {
  world.LoadSceneNow("Basic");
  GameObject& a = Named("Saw A");
  GameObject& b = Named("Saw B");

  // Saw A: overridden speed and target, an extra component, an overridden child sprite.
  ASSERT_EQ(ProbesOf(a).size(), 2u);
  EXPECT_EQ(ProbesOf(a)[0]->speed, 9);
  EXPECT_EQ(ProbesOf(a)[0]->label, "saw");
  EXPECT_EQ(ProbesOf(a)[0]->target, &Named("Door"));
  EXPECT_TRUE(a.transform().Find("Blade")->gameObject().GetComponent<StandInSpriteRenderer>()->flipX);
  EXPECT_EQ(a.transform().LocalPosition(), Vec3(5, 0, 2));  // [x, y] keeps the prefab's depth
  EXPECT_EQ(a.tag, "Saw");
  EXPECT_EQ(a.Layer(), world.Settings().LayerIndex("Enemy"));

  // Saw B: the prefab as written; its internal reference names its own blade.
  ASSERT_EQ(ProbesOf(b).size(), 1u);
  EXPECT_EQ(ProbesOf(b)[0]->speed, 1);
  // Compared by address, because every saw has a child called "Blade". A reference shared between
  // instances would point at another saw's blade and fail here.
  EXPECT_EQ(ProbesOf(b)[0]->target, &b.transform().Find("Blade")->gameObject());
  EXPECT_FALSE(b.transform().Find("Blade")->gameObject().GetComponent<StandInSpriteRenderer>()->flipX);
  EXPECT_EQ(b.name, "Saw B");

  // A later instance at run time is again the prefab as written, awake at once, under its parent.
  log.clear();
  // The position is meant in world space although a parent is given. Door is turned by 90 degrees
  // and scaled by 2 at (3, 1), so with Door at the root, (1, 2) taken as local would scale to (2,
  // 4), turn to (-4, 2) and land at (-1, 3).
  GameObject& c = world.Instantiate(PrefabRef("Saw"), {1, 2, 0}, Quat::FromZ(30), &Named("Door").transform());
  EXPECT_EQ(c.transform().Parent(), &Named("Door").transform());
  EXPECT_EQ(ProbesOf(c)[0]->speed, 1);
  EXPECT_EQ(ProbesOf(c)[0]->target, &c.transform().Find("Blade")->gameObject());
  EXPECT_FALSE(c.transform().Find("Blade")->gameObject().GetComponent<StandInSpriteRenderer>()->flipX);
  EXPECT_NEAR(c.transform().Position().x, 1, 1e-5);
  EXPECT_NEAR(c.transform().Position().y, 2, 1e-5);
  EXPECT_EQ(log, (std::vector<std::string>{"Saw.Awake+target"}));

  // Counted before the failing call, to show that an unknown prefab adds no half-made object.
  size_t before = world.AllObjects().size();
  try {
    world.Instantiate(PrefabRef("Nope"), {}, Quat::Identity());
    ADD_FAILURE() << "an unknown prefab must not instantiate";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown prefab \"Nope\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(world.AllObjects().size(), before);
}

TEST_F(SceneFixture, KeptObjectSurvivesASceneLoadAndEverythingElseGoes) {
  world.LoadSceneNow("Basic");
  world.Frame();
  GameObject& managers = Named("Managers");
  world.DontDestroyOnLoad(managers);
  // Taken before the load, since a plain pointer to a destroyed object could not be tested
  // afterwards. An ObjectRef turns false once its object is gone.
  ObjectRef kept(&managers), door(&Named("Door")), blade(&Named("Saw A").transform().Find("Blade")->gameObject());

  world.LoadScene("Other");  // at the end of the frame, as a game does it
  world.Frame();

  EXPECT_EQ(kept.Get(), &managers);
  EXPECT_FALSE(door);
  EXPECT_FALSE(blade);
  EXPECT_EQ(world.SceneName(), "Other");
  EXPECT_EQ(Names(world.AllObjects()), (std::vector<std::string>{"Managers", "Sign"}));
  EXPECT_EQ(world.FindWithTag("Manager"), &managers);
  EXPECT_EQ(ProbesOf(managers)[0]->label, "kept");
}
