// Menu navigation in scripted and recorded input: the "nav" and "submit"
// events reach Input on their frames, bad ones are refused, and a recording
// replays them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataError.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

// What Input reported on one frame. The defaulted equality lets whole runs be compared as vectors.
struct Step {
  bool navigated;
  int dx, dy;
  bool submit;
  bool operator==(const Step&) const = default;
};

// Polls the source into one Input, frame by frame from 0, so index f of the result is frame f of
// the script. BeginFrame comes before Poll so that each frame's events land in a freshly begun
// frame.
std::vector<Step> Frames(InputSource& source, std::uint64_t frames) {
  Input in;
  std::vector<Step> steps;
  for (std::uint64_t f = 0; f < frames; ++f) {
    in.BeginFrame();
    source.Poll(in, f);
    // Zeroed so that dx and dy have defined values on frames without a step.
    Step s{};
    s.navigated = in.NavigateDown(s.dx, s.dy);
    s.submit = in.GetSubmitDown();
    steps.push_back(s);
  }
  return steps;
}

TEST(NavigationScript, StepsAndSubmitReachTheInputOnTheirFramesOnly) {
  auto script = ScriptedInputSource::Parse(
      "1 nav left\n"
      "2 nav right  # a comment\n"
      "3 nav up\n"
      "4 nav down\n"
      "5 submit\n"
      "6 tap\n",
      "menu.input");
  const std::vector<Step> expected = {
      {false, 0, 0, false}, {true, -1, 0, false}, {true, 1, 0, false}, {true, 0, 1, false},
      {true, 0, -1, false}, {false, 0, 0, true},  {false, 0, 0, false}, {false, 0, 0, false},
  };
  EXPECT_EQ(Frames(script, 8), expected);
  EXPECT_EQ(script.EndFrame(), 8u);
}

TEST(NavigationScript, BadNavigationLinesNameTheFileAndLine) {
  for (const char* text : {"3 nav\n", "3 nav sideways\n", "3 nav left 2\n", "3 submit now\n", "3 navigate left\n"}) {
    try {
      ScriptedInputSource::Parse(std::string("1 tap\n") + text, "menu.input");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("menu.input: line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(NavigationScript, ARecordingReplaysStepsAndSubmitsBesideTouches) {
  auto script = ScriptedInputSource::Parse("1 nav down\n2 nav left\n2 tap\n4 submit\n5 nav up\n6 nav right\n", "r");
  RecordingInputSource recorder(script);
  // Run only to drive the recorder through the script; the steps are not needed.
  Frames(recorder, 8);
  const std::string text = recorder.Recording().ToText();
  EXPECT_NE(text.find("1 nav down\n"), std::string::npos) << text;
  EXPECT_NE(text.find("4 submit\n"), std::string::npos) << text;
  auto replay = ScriptedInputSource::Parse(text, "replay");
  // Parsed afresh, because the recorder has already played the first script through.
  auto original = ScriptedInputSource::Parse("1 nav down\n2 nav left\n2 tap\n4 submit\n5 nav up\n6 nav right\n", "r");
  EXPECT_EQ(Frames(replay, 8), Frames(original, 8));
}

}  // namespace
