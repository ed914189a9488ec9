/*
 * Pins down the order in which a World runs its behaviours' hooks, when destroyed objects vanish,
 * how timed calls count, and how transforms combine with their parents. Test behaviours write
 * their hook calls to a log that the order tests compare as a whole. Objects carrying them are
 * made dormant, wired to the log, then woken with WakeTree, and Frame moves them on. The first
 * Frame of a world has zero length, so it runs no physics step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The hooks write through log without a check, so log must be set before the object is woken.
struct Recorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  std::string_view TypeName() const override { return "Recorder"; }
  void Awake() override { log->push_back(gameObject().name + ".Awake"); }
  void Start() override { log->push_back(gameObject().name + ".Start"); }
  void FixedUpdate() override { log->push_back(gameObject().name + ".FixedUpdate"); }
  void Update() override { log->push_back(gameObject().name + ".Update"); }
};

struct WorldFixture : ::testing::Test {
  VirtualClock clock;
  ComponentRegistry registry;
  // Takes the clock by pointer and the registry beside it, so both are declared first and outlive
  // it.
  World world{Services{&clock}, ProjectSettings{}, registry};
  std::vector<std::string> log;

  // The object comes back dormant: nothing is logged until the test wakes it, which leaves time to
  // set a parent first.
  GameObject& Make(const std::string& name, const std::string& tag = "") {
    GameObject& o = world.CreateDormantObject(name);
    o.tag = tag;
    o.AddComponent<Recorder>().log = &log;
    return o;
  }
};

}  // namespace

TEST_F(WorldFixture, EveryAwakeRunsBeforeAnyStartAndStartBeforeFirstStep) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  world.WakeTree(a);
  world.WakeTree(b);
  world.Frame();  // first frame: zero duration, no physics step
  world.Frame();
  // Hooks run by kind, not by object. The first Frame gives Start and Update without FixedUpdate;
  // in the second, FixedUpdate comes before Update.
  std::vector<std::string> want{"A.Awake", "B.Awake", "A.Start", "B.Start", "A.Update", "B.Update",
                                "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update"};
  EXPECT_EQ(log, want);
}

TEST_F(WorldFixture, DestroyedObjectIsMissingAtOnce) {
  GameObject& a = Make("A", "Saw");
  world.WakeTree(a);
  ObjectRef ref(&a);
  Ref<Recorder> comp(a.GetComponent<Recorder>());
  ASSERT_EQ(world.FindGameObjectsWithTag("Saw").size(), 1u);
  world.Destroy(a);
  // No Frame has run yet: references and tag lookups drop the object at Destroy, while the object
  // count is checked only after the next Frame.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_TRUE(world.FindGameObjectsWithTag("Saw").empty());
  world.Frame();
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_FALSE(ref);
}

TEST_F(WorldFixture, TimedCallsRunInGameTimeAndDieWithTheirObject) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  world.WakeTree(a);
  world.WakeTree(b);
  int aCalls = 0, bCalls = 0;
  a.GetComponent<Recorder>()->Invoke("Ping", 0.5f, [&] { ++aCalls; });
  b.GetComponent<Recorder>()->Invoke("Ping", 0.5f, [&] { ++bCalls; });
  EXPECT_TRUE(a.GetComponent<Recorder>()->IsInvoking("Ping"));
  world.Destroy(b);
  for (int i = 0; i < 30; ++i) world.Frame();  // 29 frames of 1/60 s: 0.483 s
  EXPECT_EQ(aCalls, 0);
  // This 31st frame brings the game time to 30 / 60 = 0.5 s, which reaches the delay.
  world.Frame();
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 0);
}

TEST_F(WorldFixture, InactiveParentHidesChildrenFromLookups) {
  GameObject& parent = Make("P", "Panel");
  GameObject& child = Make("C", "Button");
  child.transform().SetParent(&parent.transform(), false);
  world.WakeTree(parent);
  EXPECT_EQ(world.FindWithTag("Button"), &child);
  parent.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Button"), nullptr);
  parent.SetActive(true);
  EXPECT_EQ(world.FindWithTag("Button"), &child);
}

TEST_F(WorldFixture, ChildPositionFollowsParentRotationAndScale) {
  GameObject& parent = world.CreateObject("P");
  GameObject& child = world.CreateObject("C", &parent.transform());
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Quat::FromZ(90));
  parent.transform().SetLocalScale({2, 2, 1});
  child.transform().SetLocalPosition({1, 0, 0});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then moved to
  // (10, 2, 0).
  Vec3 p = child.transform().Position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // The same steps backwards: the origin is (-10, 0, 0) from the parent, turned back to (0, 10,
  // 0), then halved to (0, 5, 0).
  child.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().LocalPosition().y, 5, 1e-5);

  // The world pose follows every change above, read or not in between.
  GameObject& top = world.CreateObject("T");
  parent.transform().SetParent(&top.transform());
  EXPECT_NEAR(child.transform().Position().x, 0, 1e-5);
  top.transform().SetLocalPosition({0, 3, 0});
  EXPECT_NEAR(child.transform().Position().y, 3, 1e-5);
  EXPECT_NEAR(child.transform().LossyScale().x, 2, 1e-6);
  // Put under an object already destroyed, it stands at its local place once that one is gone.
  GameObject& late = world.CreateObject("L");
  late.transform().SetLocalPosition({1, 0, 0});
  world.Destroy(top);
  late.transform().SetParent(&parent.transform(), false);
  // The parent stands at (10, 3, 0) with its turn and scale, so the local (1, 0, 0) lands at (10,
  // 5, 0): a destroyed tree still places its children until the next Frame.
  EXPECT_NEAR(late.transform().Position().y, 5, 1e-5);
  world.Frame();
  ASSERT_EQ(late.transform().Parent(), nullptr);
  EXPECT_NEAR(late.transform().Position().x, 1, 1e-6);
  EXPECT_NEAR(late.transform().Position().y, 0, 1e-6);
}

namespace {

// Behaviours that declare some per-frame hooks, or inherit them from a base between.
struct Hooks : Behaviour {
  std::vector<std::string>* log = nullptr;
  // TypeName is virtual, so a hook that Heir inherits is logged under Heir's name and not its
  // base's.
  void Note(const char* hook) { log->push_back(std::string(TypeName()) + "." + hook); }
};
struct FixedOnly : Hooks {
  std::string_view TypeName() const override { return "FixedOnly"; }
  void FixedUpdate() override { Note("FixedUpdate"); }
};
struct LateOnly : Hooks {
  std::string_view TypeName() const override { return "LateOnly"; }
  void LateUpdate() override { Note("LateUpdate"); }
};
struct UpdateAndLate : Hooks {
  std::string_view TypeName() const override { return "UpdateAndLate"; }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
// Its hooks are its base's.
struct Heir : UpdateAndLate {
  std::string_view TypeName() const override { return "Heir"; }
};
struct NoHooks : Hooks {
  std::string_view TypeName() const override { return "NoHooks"; }
  void Start() override { Note("Start"); }
};

}  // namespace

TEST_F(WorldFixture, EachBehaviourHearsTheHooksItDeclaresOrInherits) {
  registry.Register<FixedOnly>("FixedOnly");
  registry.Register<LateOnly>("LateOnly");
  registry.Register<UpdateAndLate>("UpdateAndLate");
  registry.Register<Heir>("Heir");
  registry.Register<NoHooks>("NoHooks");
  const std::vector<std::string> types = {"FixedOnly", "LateOnly", "UpdateAndLate", "Heir", "NoHooks"};
  // Both ways of adding a component must lead to the same calls, though the second hands over an
  // object made by the registry from a type name alone.
  for (bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "made by type name" : "added in code");
    log.clear();
    VirtualClock ownClock;
    World own{Services{&ownClock}, ProjectSettings{}, registry};
    GameObject& o = own.CreateDormantObject("O");
    for (const std::string& type : types) {
      Hooks* h = nullptr;
      if (byName) {
        h = dynamic_cast<Hooks*>(&o.AddComponent(registry.Create(type)));
      } else if (type == "FixedOnly") {
        h = &o.AddComponent<FixedOnly>();
      } else if (type == "LateOnly") {
        h = &o.AddComponent<LateOnly>();
      } else if (type == "UpdateAndLate") {
        h = &o.AddComponent<UpdateAndLate>();
      } else if (type == "Heir") {
        h = &o.AddComponent<Heir>();
      } else {
        h = &o.AddComponent<NoHooks>();
      }
      ASSERT_NE(h, nullptr) << type;
      h->log = &log;
    }
    own.WakeTree(o);
    own.Frame();  // zero length: starts, no step
    own.Frame();
    // Within one kind of hook the components run in the order they were added. FixedUpdate is
    // missing from the first frame and opens the second.
    const std::vector<std::string> want = {
        "NoHooks.Start",         "UpdateAndLate.Update",     "Heir.Update",           "LateOnly.LateUpdate",
        "UpdateAndLate.LateUpdate", "Heir.LateUpdate",       "FixedOnly.FixedUpdate", "UpdateAndLate.Update",
        "Heir.Update",           "LateOnly.LateUpdate",      "UpdateAndLate.LateUpdate", "Heir.LateUpdate"};
    EXPECT_EQ(log, want);
  }
}
