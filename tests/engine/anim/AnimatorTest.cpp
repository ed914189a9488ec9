/*
 * Drives an Animator through a real World with a 1/60 s clock and fixture clips, and checks what
 * reaches the sprite renderer and the transform: frames, tracks, speed, restarts, endings and
 * missing data. Make builds a woken object and spends the zero-length first frame, so RunSeconds
 * afterwards counts real time. A state entered by Play needs one more Frame before its time moves.
 * The controller tests at the end parse JSON text directly, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// tests/fixtures/anim holds anim/Blob.json and the sprites it names:
//   Idle: blob/A, B, C at 4 frames a second, looping (0.75 s)
//   Pop:  A, B at 10 fps, once; alpha 1 -> 0 over 0.2 s; scale (1,1) -> (2,0.5) at 0.1 -> (1,1) at 0.2; then Idle
//   Bob:  offset y 0 -> 1 -> 0 over 1 s, rotation 0 -> 90 degrees over 1 s, looping
//   Hold: C, once, 0.5 s long
struct AnimatorTest : ::testing::Test {
  VirtualClock clock;  // 1/60 s a frame
  ComponentRegistry registry;
  Resources resources{{std::string(NUBBO_TEST_FIXTURES) + "/anim"}};
  World world{Services{.clock = &clock, .resources = &resources}, ProjectSettings{}, registry};

  // A woken object with a sprite renderer and an animator on `controller`,
  // then the world's first (zero-length) frame.
  Animator& Make(const std::string& controller, Vec3 position = {}, Vec3 scale = {1, 1, 1}, float degrees = 0,
                 Color color = {}) {
    // Dormant until the pose, the colour and the controller are set, since those values are the
    // rest pose that the tracks build on.
    GameObject& o = world.CreateDormantObject("Blob");
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    o.transform().SetLocalRotation(Quat::FromZ(degrees));
    o.AddComponent<SpriteRenderer>().SetColor(color);
    Animator& a = o.AddComponent<Animator>();
    a.SetController(controller);
    world.WakeTree(o);
    world.Frame();
    return a;
  }
  void RunSeconds(double seconds) {
    // Rounds rather than cuts off: 0.3 - 0.1 is a little under 0.2 in binary, so times 60 it is
    // just below 12, and a plain int would run 11 frames.
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) world.Frame();
  }
  static const std::string& Sprite(const Animator& a) {
    return a.gameObject().GetComponent<SpriteRenderer>()->Sprite();
  }
};

// Takes over the log sink for its lifetime and puts the old one back. The sink keeps a pointer to
// this object, so it must not be copied or moved; lines is declared first so that it exists before
// a message can arrive.
struct CapturedLog {
  std::vector<std::string> lines;
  Log::Sink previous = Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
  ~CapturedLog() { Log::SetSink(previous); }
};

}  // namespace

TEST_F(AnimatorTest, ShowsTheFrameOfTheTimeAndLoops) {
  Animator& a = Make("Blob");
  EXPECT_EQ(a.CurrentState(), "Idle");
  EXPECT_EQ(Sprite(a), "blob/A");
  struct Step {
    double at;  // seconds since the state began
    const char* sprite;
  };
  // Each frame lasts 0.25 s of a 0.75 s loop. 0.8 s wraps to 0.05 s, the first frame again, and
  // 1.3 s to 0.55 s, the third.
  const Step steps[] = {{0.1, "blob/A"}, {0.3, "blob/B"}, {0.6, "blob/C"}, {0.8, "blob/A"}, {1.3, "blob/C"}};
  double now = 0;
  for (const Step& s : steps) {
    RunSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(Sprite(a), s.sprite) << "at " << s.at << " s";
  }
  EXPECT_NEAR(a.NormalizedTime(), 1.3f / 0.75f, 1e-3f);  // loops count up
  EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndSpeedScalesTime) {
  Animator& a = Make("Blob");
  RunSeconds(0.3);
  ASSERT_EQ(Sprite(a), "blob/B");
  const float frozenAt = a.NormalizedTime();

  a.SetSpeed(0);
  RunSeconds(1.0);
  EXPECT_EQ(Sprite(a), "blob/B");
  EXPECT_FLOAT_EQ(a.NormalizedTime(), frozenAt);
  EXPECT_TRUE(a.IsPlaying());  // frozen, not ended

  a.SetSpeed(2);
  EXPECT_EQ(a.Speed(), 2);
  RunSeconds(0.15);  // 0.3 s of clip: 0.6 s in, the third frame
  EXPECT_EQ(Sprite(a), "blob/C");
  // A speed below zero is held at zero; clips do not run backwards.
  a.SetSpeed(-1);
  EXPECT_EQ(a.Speed(), 0);
}

TEST_F(AnimatorTest, AskingForTheCurrentStateKeepsItsTimeUnlessRestarted) {
  Animator& a = Make("Blob");
  RunSeconds(0.3);
  a.Play("Idle");
  // 0.3 s of 0.75 s is 0.4, so Play of the running state changed nothing.
  EXPECT_NEAR(a.NormalizedTime(), 0.4f, 1e-3f);
  EXPECT_EQ(Sprite(a), "blob/B");

  a.Play("Idle", true);
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0);
  EXPECT_EQ(Sprite(a), "blob/A");  // shown at once, not a frame later

  a.Play("Hold");
  EXPECT_EQ(a.CurrentState(), "Hold");
  EXPECT_EQ(Sprite(a), "blob/C");
  world.Frame();  // the frame a state is entered in shows its start
  RunSeconds(0.25);
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, TracksInterpolateFromTheRestPose) {
  // The expected values follow from the fixture: scale and alpha tracks multiply the rest value,
  // offset and rotation add to it. Pop at 0.05 s has alpha 0.75 x 0.8 = 0.6 and x scale 1.5 x 2 =
  // 3. Bob at 0.25 s has y 1 + 0.5 = 1.5, not enlarged by the rest scale, and 10 + 22.5 = 32.5
  // degrees.
  struct Case {
    const char* state;
    double at;
    float alpha;
    Vec3 scale, position;
    float degrees;
  };
  // Rest pose: position (5, 1), scale (2, 2), turned 10 degrees, alpha 0.8.
  const Case cases[] = {
      {"Pop", 0.05, 0.6f, {3, 1.5f, 1}, {5, 1, 0}, 10},     // alpha 3/4 of rest, scale half way to (2, 0.5)
      {"Pop", 0.15, 0.2f, {3, 1.5f, 1}, {5, 1, 0}, 10},     // alpha 1/4, half way back to (1, 1)
      {"Bob", 0.25, 0.8f, {2, 2, 1}, {5, 1.5f, 0}, 32.5f},  // untracked alpha and scale stay at rest
      {"Bob", 0.75, 0.8f, {2, 2, 1}, {5, 1.5f, 0}, 77.5f},
  };
  for (const Case& c : cases) {
    Animator& a = Make("Blob", {5, 1, 0}, {2, 2, 1}, 10, {0.2f, 0.4f, 0.6f, 0.8f});
    a.Play(c.state);
    world.Frame();  // entered: the clip counts from here
    RunSeconds(c.at);
    const std::string what = std::string(c.state) + " at " + std::to_string(c.at);
    const Transform& t = a.transform();
    // A copy taken while the track plays, whereas t is a reference: the checks after Hold read the
    // transform as it then is and fetch the colour again.
    const Color color = a.gameObject().GetComponent<SpriteRenderer>()->GetColor();
    EXPECT_NEAR(color.a, c.alpha, 1e-3f) << what;
    EXPECT_FLOAT_EQ(color.g, 0.4f) << what;  // only alpha is animated
    EXPECT_NEAR(t.LocalScale().x, c.scale.x, 1e-3f) << what;
    EXPECT_NEAR(t.LocalScale().y, c.scale.y, 1e-3f) << what;
    EXPECT_NEAR(t.LocalPosition().x, c.position.x, 1e-3f) << what;
    EXPECT_NEAR(t.LocalPosition().y, c.position.y, 1e-3f) << what;
    EXPECT_NEAR(t.LocalRotation().ZDegrees(), c.degrees, 1e-2f) << what;

    // A state without those tracks puts every driven property back at rest.
    a.Play("Hold");
    // No Frame runs between Play and these checks, so entering the state must itself restore the
    // pose.
    EXPECT_NEAR(t.LocalScale().x, 2, 1e-5f) << what;
    EXPECT_NEAR(t.LocalScale().y, 2, 1e-5f) << what;
    EXPECT_NEAR(t.LocalPosition().y, 1, 1e-5f) << what;
    EXPECT_NEAR(t.LocalRotation().ZDegrees(), 10, 1e-3f) << what;
    EXPECT_NEAR(a.gameObject().GetComponent<SpriteRenderer>()->GetColor().a, 0.8f, 1e-5f) << what;
    world.Destroy(a.gameObject());
  }
}

TEST_F(AnimatorTest, NonLoopingStateEndsOnceAndReportsIt) {
  Animator& a = Make("Blob");
  std::vector<std::string> ended;
  a.SetFinishedCallback([&](const std::string& state) { ended.push_back(state); });
  a.Play("Hold");
  RunSeconds(0.4);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_FALSE(a.HasFinished());

  // The entering frame adds no time, so the first 24 frames gave 23 / 60 s, and 12 more give 35 /
  // 60 s, past the 0.5 s end.
  RunSeconds(0.2);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(a.HasFinished());
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 1);
  EXPECT_EQ(Sprite(a), "blob/C");  // holds its last frame
  RunSeconds(1);
  // Still one entry after another whole second: the end is reported once, not on each frame spent
  // there.
  EXPECT_EQ(ended, std::vector<std::string>{"Hold"});

  a.Play("Hold");  // same state: stays ended
  EXPECT_TRUE(a.HasFinished());
  a.Play("Hold", true);
  EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AnimatorTest, EndedStateGoesOnToItsNextState) {
  Animator& a = Make("Blob", {}, {1, 1, 1}, 0, {1, 1, 1, 1});
  std::vector<std::string> ended;
  // Adds the current state at the moment of the call, which shows whether the report comes before
  // or after the switch.
  a.SetFinishedCallback([&](const std::string& state) { ended.push_back(state + " then " + a.CurrentState()); });
  a.Play("Pop");
  world.Frame();
  RunSeconds(0.15);
  EXPECT_EQ(Sprite(a), "blob/B");
  // This makes 0.35 s in all: Pop ends at 0.2 s, and Idle is then still within its first 0.25 s,
  // showing A.
  RunSeconds(0.2);
  EXPECT_EQ(ended, std::vector<std::string>{"Pop then Pop"});  // reported before the switch
  EXPECT_EQ(a.CurrentState(), "Idle");
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(Sprite(a), "blob/A");
  EXPECT_NEAR(a.transform().LocalScale().y, 1, 1e-5f);
  EXPECT_NEAR(a.gameObject().GetComponent<SpriteRenderer>()->GetColor().a, 1, 1e-5f);
}

TEST_F(AnimatorTest, UnknownStateLogsOnceAndKeepsTheCurrentState) {
  Animator& a = Make("Blob");
  CapturedLog log;
  a.Play("Jmup");
  a.Play("Jmup");
  a.Play("Other");
  // Three calls with two unknown names give two lines: the repeated name is logged once.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("\"Jmup\""), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("\"Blob\""), std::string::npos) << log.lines[0];
  EXPECT_EQ(a.CurrentState(), "Idle");
  EXPECT_TRUE(a.HasState("Pop"));
  EXPECT_FALSE(a.HasState("Jmup"));
}

TEST_F(AnimatorTest, MissingControllerOrSpriteIsADataError) {
  try {
    Make("NoSuchController");
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("anim/NoSuchController.json"), std::string::npos) << e.what();
  }
  try {
    // The missing sprite is the second frame, and Make runs only a zero-length frame. The error
    // must therefore come from checking the names up front, not from showing them.
    Make("MissingSprite");
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), "anim/MissingSprite.json: states.Idle.frames[1]: missing sprite \"blob/Nope\"");
  }
}

TEST(AnimatorControllerTest, BadFilesNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"states": {"A": {}}})", "anim/T.json: defaultState: missing"},
      {R"({"defaultState": "B", "states": {"A": {}}})", "anim/T.json: defaultState: no state named \"B\""},
      {R"({"defaultState": "A", "states": {}})", "anim/T.json: states: expected an object of one or more states"},
      {R"({"defaultState": "A", "states": {"A": {"lop": true}}})", "anim/T.json: states.A.lop: unknown key"},
      {R"({"defaultState": "A", "states": {"A": {"frameRate": "fast"}}})",
       "anim/T.json: states.A.frameRate: expected a number, found"},
      {R"({"defaultState": "A", "states": {"A": {"frames": ["x", 3]}}})",
       "anim/T.json: states.A.frames[1]: expected a text"},
      {R"({"defaultState": "A", "states": {"A": {"alpha": [[0.5, 1], [0.2, 0]]}}})",
       "anim/T.json: states.A.alpha[1]: key times must not go back"},
      {R"({"defaultState": "A", "states": {"A": {"scale": [[0, 1]]}}})",
       "anim/T.json: states.A.scale[0]: expected a key [time, x, y]"},
      {R"({"defaultState": "A", "states": {"A": {"next": "B"}}})", "anim/T.json: states.A.next: no state named \"B\""},
      {R"({"defaultState": "A", "states": {"A": {)", "anim/T.json: line 1, column"},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::Parse(c.text, "anim/T.json");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const DataError& e) {
      // rfind from position 0 is a test for a prefix, so the tail of a message, such as the column
      // or what was found, stays free.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(AnimatorControllerTest, LengthDefaultsToTheLongerOfFramesAndKeys) {
  const AnimatorController c = AnimatorController::Parse(R"({"defaultState": "A", "states": {
      "A": {"frames": ["a", "b", "c"], "frameRate": 6},
      "B": {"frames": ["a"], "frameRate": 2, "alpha": [[0, 1], [1.5, 0]]},
      "C": {"frames": ["a", "b"], "length": 3, "loop": false}}})",
                                                         "anim/T.json");
  // A has 3 frames at 6 a second, so 0.5 s. B has one frame at 2 a second, also 0.5 s, but its
  // last key at 1.5 s is later. For C the given length wins over its frames.
  EXPECT_FLOAT_EQ(c.Find("A")->length, 0.5f);
  EXPECT_FLOAT_EQ(c.Find("B")->length, 1.5f);
  EXPECT_FLOAT_EQ(c.Find("C")->length, 3);
  EXPECT_EQ(c.Find("C")->FrameAt(2.9), 1);   // a non-looping clip holds its last frame
  EXPECT_EQ(c.Find("A")->FrameAt(0.55), 0);  // frames cycle in a loop
}
