/*
 * Checks that a text script turns into pointer and back-key edges on the frames it names, that bad
 * scripts are refused with a DataError, and that a recording plays back like its source. Each run
 * follows the same order: BeginFrame on the Input, then Poll with the frame number, then the
 * reads.
 */
#include <gtest/gtest.h>

#include "engine/core/DataError.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/TempFolder.h"

using namespace engine;

TEST(ScriptedInput, TapHoldAndBackReachTheInputOnTheirFrames) {
  auto script = ScriptedInputSource::Parse(
      "# a tap, a hold at a place, the back key\n"
      "screen 800 600\n"
      "2 tap\n"
      "5 hold 3 100 50\n"
      "9 back\n",
      "t.input");
  Input in;
  struct Seen { bool down, up, held, back; };
  std::vector<Seen> seen;
  for (std::uint64_t f = 0; f < 10; ++f) {
    in.BeginFrame();
    script.Poll(in, f);
    seen.push_back({in.GetPointerDown(), in.GetPointerUp(), in.GetPointer(), in.GetBackDown()});
    // A tap without a place lands in the middle of the 800 by 600 screen.
    if (f == 2) { EXPECT_EQ(in.PointerPosition(), Vec3(400, 300, 0)); }
    if (f == 5) { EXPECT_EQ(in.PointerPosition(), Vec3(100, 50, 0)); }
  }
  // A tap goes down on its frame and up on the next.
  EXPECT_TRUE(seen[2].down && seen[2].held);
  EXPECT_TRUE(seen[3].up && !seen[3].held);
  // A hold of 3 from frame 5 keeps the pointer down for frames 5, 6 and 7, and the release comes
  // on frame 8.
  EXPECT_TRUE(seen[5].down && seen[6].held && seen[7].held);
  EXPECT_TRUE(seen[8].up && !seen[8].held);
  EXPECT_TRUE(seen[9].back);
  // One past the last frame with an event, here 9 + 1.
  EXPECT_EQ(script.EndFrame(), 10u);
  EXPECT_EQ(in.ScreenWidth(), 800);
}

TEST(ScriptedInput, BadLinesNameTheFileAndLine) {
  for (const char* text : {"x tap\n", "3 jump\n", "3 hold\n", "3 tap 10\n", "3 tap 1 2 3\n", "screen 0 5\n",
                           // Extra words, fields that are not numbers, frames past any run.
                           "3 back now\n", "3 submit 1\n", "3 focus on please\n", "3 nav left left\n", "screen 800 600 96 x\n",
                           "3 tap abc\n", "3 tap 10 abc\n", "3 down 1e39 2\n", "3 move nan 2\n", "3x tap\n", "-3 tap\n",
                           "3 hold 2x\n", "screen 800 600 fast\n", "screen 800x600\n", "99999999999999999999 tap\n",
                           "216001 tap\n", "200000 hold 20000\n",
                           // A tap on the last frame: its release would fall past it.
                           "216000 tap\n"}) {
    try {
      ScriptedInputSource::Parse(std::string("# ok\n") + text, "level.input");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("level.input: line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptedInput, AFolderIsNoInputFile) {
  testsupport::TempFolder folder;
  try {
    ScriptedInputSource::Load(folder.path.string());
    ADD_FAILURE() << "a folder was read as an empty replay";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
  }
}

TEST(ScriptedInput, ARecordingReplaysTheSameEdges) {
  auto script = ScriptedInputSource::Parse("1 down 10 20\n4 up 10 20\n6 tap\n7 back\n", "r");
  RecordingInputSource recorder(script);
  Input in;
  // Nine frames, 0 to 8, reach past the last events: the tap's release and the back key, both on
  // frame 7.
  for (std::uint64_t f = 0; f < 9; ++f) { in.BeginFrame(); recorder.Poll(in, f); }
  auto replay = ScriptedInputSource::Parse(recorder.Recording().ToText(), "replay");
  Input a, b;
  for (std::uint64_t f = 0; f < 9; ++f) {
    a.BeginFrame(); b.BeginFrame();
    // The script was already polled once through the recorder, so it must answer by frame number
    // and not use up its events.
    script.Poll(a, f); replay.Poll(b, f);
    EXPECT_EQ(a.GetPointerDown(), b.GetPointerDown()) << f;
    EXPECT_EQ(a.GetPointerUp(), b.GetPointerUp()) << f;
    EXPECT_EQ(a.GetBackDown(), b.GetBackDown()) << f;
    EXPECT_EQ(a.PointerPosition(), b.PointerPosition()) << f;
  }
}
