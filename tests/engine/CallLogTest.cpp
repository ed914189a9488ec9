// Headless backends and scripted services log what was asked of them; in a
// run of hours those logs keep only their newest entries.
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/CallLog.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/services/ScriptedGameServices.h"

namespace {

constexpr int kManyCalls = 3 * int(engine::kCallLogLimit);  // an hour of play asks many times more

TEST(CallLog, LongRunsKeepOnlyTheNewestCalls) {
  engine::RecordingAudioBackend audio;
  engine::RecordingRenderBackend render;
  engine::ScriptedGameServices services;
  for (int i = 0; i < kManyCalls; ++i) {
    audio.Play("Clip" + std::to_string(i), false, 1);
    render.BeginFrame({});
    render.Present();
    services.ReportScore("board", i, {});
  }
  EXPECT_LE(audio.Calls().size(), engine::kCallLogLimit);
  EXPECT_LE(render.Calls().size(), engine::kCallLogLimit);
  EXPECT_LE(services.Calls().size(), engine::kCallLogLimit);
  // The newest are the ones kept.
  EXPECT_EQ(audio.Calls().back().clip, "Clip" + std::to_string(kManyCalls - 1));
  EXPECT_EQ(services.Calls().back(), "ReportScore board " + std::to_string(kManyCalls - 1));
  EXPECT_GE(services.Calls().size(), engine::kCallLogLimit / 2);
}

}  // namespace
