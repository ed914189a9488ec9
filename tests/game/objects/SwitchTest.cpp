// Floor switches and their links, barriers, the exit door and the key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/DataError.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BarrierManager.h"
#include "game/objects/BombGenManager.h"
#include "game/objects/ButtonManager.h"
#include "game/objects/DoorManager.h"
#include "game/objects/KeyManager.h"
#include "ObjectLevel.h"

using namespace objecttest;
using game::Base;
using OnOff = Base::OnOff;

namespace {

// The object must carry a collider: the component is used without a null check, as the animator is
// in StateOf.
bool ColliderOn(const engine::GameObject& object) { return object.GetComponent<engine::Collider>()->IsEnabled(); }
const std::string& StateOf(const engine::GameObject& object) {
  return object.GetComponent<engine::Animator>()->CurrentState();
}

// The park level after its first frame, sounds of the start cleared.
struct Park : ObjectLevel, ::testing::Test {
  // The order matters: the two gates play DoorClose during the first frame, so clearing the calls
  // before Start would leave two extra in the counts of the tests below.
  Park() {
    Load("ObjectsPark");
    Start();
    audio.ClearCalls();
  }
  game::ButtonManager& Button(const std::string& name) { return Named<game::ButtonManager>(name); }
  game::BarrierManager& Barrier(const std::string& name) { return Named<game::BarrierManager>(name); }
  int Bombs() const { return int(world.FindGameObjectsWithTag("Bomb").size()); }
};

}  // namespace

// No frame is played between the touches, so the clock stands still and the timed switch cannot
// spring back in the middle of its row. All three switches end pressed, whether by the third
// toggle or by staying down since the first touch.
TEST_F(Park, EachKindOfSwitchAnswersTouchesItsOwnWay) {
  const struct {
    const char* name;
    std::vector<OnOff> afterEachTouch;  // three unforced touches in a row
    int sounds;
  } cases[] = {
      {"Toggle", {OnOff::on, OnOff::off, OnOff::on}, 3},
      {"Timed", {OnOff::on, OnOff::on, OnOff::on}, 1},  // changed: touches do nothing until it springs back
      {"Once", {OnOff::on, OnOff::on, OnOff::on}, 1},
  };
  for (const auto& c : cases) {
    game::ButtonManager& button = Button(c.name);
    // The cases share one level and one recorder. Without this the Switch count would run on from
    // case to case, 3 and then 4 where 1 is expected.
    audio.ClearCalls();
    std::vector<OnOff> states;
    for (int touch = 0; touch < 3; ++touch) {
      button.Switch(false);
      states.push_back(button.state);
    }
    EXPECT_EQ(states, c.afterEachTouch) << c.name;
    EXPECT_EQ(audio.PlayCount("Switch"), c.sounds) << c.name;
    EXPECT_EQ(StateOf(button.gameObject()), "ButtonDown") << c.name;
  }
}

TEST_F(Park, TimedSwitchOpensItsGateAndClosesItWithTheClosingSoundLater) {
  game::ButtonManager& timed = Button("Timed");
  engine::GameObject& gate = Barrier("Gate").gameObject();
  // For a barrier, on means closed: the collider blocks. Pressing the switch turns the gate off,
  // which opens it.
  ASSERT_EQ(Barrier("Gate").state, OnOff::on);
  ASSERT_TRUE(ColliderOn(gate));

  timed.Switch(false);
  EXPECT_EQ(Barrier("Gate").state, OnOff::off);
  EXPECT_FALSE(ColliderOn(gate));
  EXPECT_EQ(StateOf(gate), "BarrierOpen");
  EXPECT_EQ(audio.PlayCount("DoorOpen"), 1);

  // The spring-back is due after about 120 frames of 1/60 s, so the limit of 200 leaves room and
  // still ends the test if it fails to come.
  ASSERT_TRUE(RunUntil([&] { return timed.state == OnOff::off; }, 200));
  // The tolerance of 0.02 s is a little more than one frame, as the change can show up only on a
  // frame boundary.
  EXPECT_NEAR(Now(), 1.0f / 60 + 2.0f, 0.02f);  // pressed at the first frame's clock, back 2 s later
  EXPECT_EQ(Barrier("Gate").state, OnOff::on);
  EXPECT_TRUE(ColliderOn(gate));
  EXPECT_EQ(audio.PlayCount("DoorClose"), 1);
  EXPECT_EQ(audio.PlayCount("Switch"), 2);  // the touch and the spring-back
  EXPECT_EQ(timed.ResetTime(), 0);           // nothing more pending

  timed.Switch(false);  // at rest again: it can be pressed again
  EXPECT_EQ(timed.state, OnOff::on);
}

// The gate goes on, off, on, off over the three touches. No frames are played, so the timed switch
// stays pressed and its own spring-back cannot add a fourth toggle.
TEST_F(Park, TwoSwitchesOnOneGateEachToggleIt) {
  game::BarrierManager& gate = Barrier("Gate");
  Button("Toggle").Switch(false);
  EXPECT_EQ(gate.state, OnOff::off);
  Button("Timed").Switch(false);
  EXPECT_EQ(gate.state, OnOff::on);  // both pressed: as it was
  EXPECT_TRUE(ColliderOn(gate.gameObject()));
  Button("Toggle").Switch(false);
  EXPECT_EQ(gate.state, OnOff::off);  // toggled from whatever it is, not set to match the switch
  EXPECT_EQ(Button("Toggle").state, OnOff::off);
}

TEST_F(Park, SwitchFiresItsBombGeneratorOnlyGoingDown) {
  game::ButtonManager& dropper = Button("Dropper");
  dropper.Switch(false);
  EXPECT_EQ(Bombs(), 1);
  dropper.Switch(false);  // back up: no bomb
  EXPECT_EQ(Bombs(), 1);
  dropper.Switch(false);
  EXPECT_EQ(Bombs(), 2);

  // A timed switch resting down fires when it springs back down, not when pressed up.
  game::ButtonManager& springOn = Button("SpringOn");
  // Counted afresh because the two bombs of the dropper are already in the world. The last check
  // also needs both of them to be still there when the switch springs back.
  const int before = Bombs();
  springOn.Switch(false);
  EXPECT_EQ(springOn.state, OnOff::off);
  EXPECT_EQ(Bombs(), before);
  // Up to 120 frames, or 2 s of the clock, for the switch to return to its resting state, which
  // for this one is on.
  ASSERT_TRUE(RunUntil([&] { return springOn.state == OnOff::on; }, 120));
  EXPECT_EQ(Bombs(), before + 1);
}

TEST_F(Park, LevelResetShowsEverySwitchAtRestWithoutLinksOrSound) {
  Button("Toggle").Switch(false);
  Button("Once").Switch(false);
  Button("Timed").Switch(false);  // Gate: opened by Toggle, closed again by Timed
  // Five frames are far less than the timed switch's 2 s, so the reset meets it still pressed and
  // with its spring-back pending. That is what gives the ResetTime check below something to prove.
  Frames(5);
  audio.ClearCalls();
  const int bombs = Bombs();
  // Gate was toggled twice and is closed already, while Gate2 was opened by Once and has to be
  // closed by the reset.
  gameManager->Reset();
  for (const char* name : {"Toggle", "Timed", "Once", "Dropper", "SpringOn"}) {
    EXPECT_EQ(Button(name).state, Button(name).InitState()) << name;
    EXPECT_EQ(Button(name).ResetTime(), 0) << name;
    // The animation is checked beside the state, since a reset that changed just the field would
    // leave the switch drawn in its old position.
    EXPECT_EQ(StateOf(Button(name).gameObject()), Button(name).state == OnOff::on ? "ButtonDown" : "ButtonUp")
        << name;
  }
  for (const char* name : {"Gate", "Gate2"}) {
    EXPECT_EQ(Barrier(name).state, OnOff::on) << name;
    EXPECT_TRUE(ColliderOn(Barrier(name).gameObject())) << name;
  }
  // Bombs and sounds reveal links fired by the reset. The gate's state alone could not: Toggle and
  // Timed both act on it, and two toggles cancel out.
  EXPECT_EQ(Bombs(), bombs);
  EXPECT_EQ(audio.PlayCount("Switch") + audio.PlayCount("DoorOpen") + audio.PlayCount("DoorClose"), 0);
  // Once ignores further touches after its first press, so opening Gate2 again shows that the
  // reset has re-armed it.
  Button("Once").Switch(false);  // pressable again after the reset
  EXPECT_EQ(Barrier("Gate2").state, OnOff::off);
}

// Uses a plain level instead of the Park fixture, whose constructor clears the very sounds counted
// here.
TEST(SwitchStart, GateIsHeardOnceWhenTheLevelStartsAndSwitchesAreSilent) {
  ObjectLevel level;
  level.Load("ObjectsPark");
  level.Start();
  EXPECT_EQ(level.audio.PlayCount("DoorClose"), 2);  // the two gates, closed
  EXPECT_EQ(level.audio.PlayCount("Switch"), 0);
}

TEST(SwitchStart, LinkToAnObjectOfAnotherKindIsNamed) {
  ObjectLevel level;
  level.Load("ObjectsPark");
  // The link is replaced between Load and Start because the error is expected from the start of
  // the level, not from the assignment. The message has to name both the switch and the object it
  // points to.
  level.Named<game::ButtonManager>("Toggle").linkedBarrier = level.world.Find("Bouncy");
  try {
    level.Start();
    FAIL() << "no error";
  } catch (const engine::DataError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("ButtonManager on \"Toggle\""));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Bouncy\" has no BarrierManager"));
  }
}

TEST_F(Park, KeyOpensTheDoorWhichIsIntangibleUntilThen) {
  engine::GameObject& door = *world.FindWithTag("Door");
  auto* doorTrigger = door.GetComponent<engine::Collider>();
  EXPECT_FALSE(doorTrigger->IsEnabled());
  EXPECT_EQ(StateOf(door), "DoorClosed");
  EXPECT_EQ(door.transform().Children().size(), 4u);  // frame and three lights

  // The door and the key are driven directly, without a hero, so the two calls stand in for the
  // pickup. PlayerContactsTest covers the same pair through a real contact.
  game::KeyManager& key = Named<game::KeyManager>("TheKey");
  door.GetComponent<game::DoorManager>()->Open();
  key.Disable();
  EXPECT_TRUE(doorTrigger->IsEnabled());
  EXPECT_EQ(StateOf(door), "DoorOpen");
  EXPECT_FALSE(ColliderOn(key.gameObject()));
  EXPECT_FALSE(key.gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled());
  EXPECT_EQ(audio.PlayCount("Key"), 1);
  const std::vector<engine::GameObject*> effects = ObjectsNamed("KeyParticles");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->transform().Position().z, -5);

  // One reset has to undo both halves: the door becomes intangible again and the key can be seen
  // and touched once more.
  gameManager->Reset();
  EXPECT_FALSE(doorTrigger->IsEnabled());
  EXPECT_EQ(StateOf(door), "DoorClosed");
  EXPECT_TRUE(ColliderOn(key.gameObject()));
  EXPECT_TRUE(key.gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled());
}

TEST(SwitchRunTest, HeroRunningOverTheSwitchOpensTheGateAndPasses) {
  ObjectLevel level;
  level.Load("SwitchRun");
  level.Start();
  // x 24 lies beyond the gate, which holds a hero at about x 19 when closed, so getting there
  // within 4 s proves that the way was open.
  ASSERT_TRUE(level.RunUntil([&] { return level.HeroPosition().x > 24; }, 240)) << "stuck at x "
                                                                                 << level.HeroPosition().x;
  EXPECT_EQ(level.Named<game::BarrierManager>("Gate").state, OnOff::off);
  EXPECT_EQ(level.Named<game::ButtonManager>("Switch").state, OnOff::on);
}

TEST(SwitchRunTest, ClosedGateStopsTheHero) {
  ObjectLevel level;
  level.Load("SwitchRun");
  // Placed before Start so that the run begins beyond the switch and nothing opens the gate.
  level.hero->transform().SetPosition({14, 4, 0});  // past the switch
  level.Start();
  level.Frames(180);
  // The two bounds belong together: the lower shows that the hero did run the 4.5 units to the
  // gate, the upper that he did not get through it.
  EXPECT_GT(level.HeroPosition().x, 18.5f);  // ran up to the gate
  EXPECT_LT(level.HeroPosition().x, 19.6f);
  EXPECT_EQ(level.Named<game::BarrierManager>("Gate").state, OnOff::on);
}
