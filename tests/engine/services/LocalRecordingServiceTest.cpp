/*
 * Drives LocalRecordingService the way a game loop does: poll, offer the drawn frame, advance a
 * simulated clock by 1/60 second. A fake renderer counts how often its pixels are read and can
 * paint a picture that depends on that count, so a saved frame can be traced back to the moment it
 * was grabbed. Saving starts with the sharing dialog, and its end is reported by a later Poll; the
 * finished file is then decoded with GifReader and compared. The packing of held frames and the
 * building of file names are tested directly, without a recorder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GifReader.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/LocalRecordingService.h"
#include "engine/services/RecordingWebBrowser.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::LocalRecordingService;

namespace {

// Colour of a picture that moves from read to read: a sky gradient, a band of
// hills with hard edges, and a bright square that slides.
std::array<std::uint8_t, 3> Scenery(int x, int y, int read) {
  // A 40 x 40 square that moves 8 pixels per read: x 40 to 79 at read 0, 128 to 167 at read 11. It
  // stays above the hills and inside a 640 x 360 picture, so it is visible in full throughout
  // these tests.
  if (x >= 40 + 8 * read && x < 80 + 8 * read && y >= 100 && y < 140) return {255, 214, 10};
  // The upper edge of the hills changes every 16 columns through five heights, from y 251 down to
  // y 275.
  if (y > 250 + ((x / 16) % 5) * 6) return {std::uint8_t(60 + (x + y) % 40), 170, 70};
  return {std::uint8_t(120 + y / 4), std::uint8_t(180 + y / 6), 250};
}

// A decoded pixel within a step of each channel of the drawn one.
bool Near(const std::uint8_t* got, std::array<std::uint8_t, 3> want) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(got[c]) - int(want[c])) > 1) return false;
  return true;
}

// Draws nothing; ReadPixels gives the output in one colour (or the scenery)
// and is counted.
class SolidRenderer final : public engine::RenderBackend {
 public:
  std::uint8_t r = 0, g = 0, b = 0;
  bool scenery = false;
  // Besides counting, this is the time of the scenery: each read moves the picture on by one step.
  int reads = 0;
  int width = 640, height = 360;

  void BeginFrame(engine::Color) override {}
  int OutputWidth() const override { return width; }
  int OutputHeight() const override { return height; }
  void DrawSprite(const engine::CameraView&, const engine::SpriteDraw&) override {}
  void DrawText(const engine::CameraView&, const engine::TextDraw&) override {}
  void DrawLine(const engine::CameraView&, engine::Vec3, engine::Vec3, engine::Color) override {}
  void Present() override {}
  engine::PixelImage ReadPixels() override {
    ++reads;
    engine::PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      image.rgba[i] = r, image.rgba[i + 1] = g, image.rgba[i + 2] = b, image.rgba[i + 3] = 255;
      if (scenery) {
        const int p = int(i / 4);
        // The count was raised on entry, so the first picture is read 0 and matches frame 0 of a
        // clip.
        const auto c = Scenery(p % width, p / width, reads - 1);
        image.rgba[i] = c[0], image.rgba[i + 1] = c[1], image.rgba[i + 2] = c[2];
      }
    }
    return image;
  }
  void SaveScreenshot(const std::filesystem::path&) override {}
};

using TempFolder = testsupport::TempFolder;

struct Recorder : ::testing::Test {
  TempFolder folder;
  SolidRenderer renderer;
  engine::RecordingWebBrowser viewer;
  // Simulated seconds, moved only by Frames, so results do not depend on how fast the test runs.
  double clock = 0;
  std::unique_ptr<LocalRecordingService> service;
  std::vector<std::int64_t> uploads;

  // The constructor has already made a service with the defaults; calling this again replaces it
  // with one that has other settings and nothing recorded.
  void Make(double clipSeconds = 10, int frameWidth = 320) {
    engine::LocalRecordingSettings s;
    s.folder = folder.path / "Pictures";
    s.fileNamePattern = "nubbo-level{level_num}-score{score}-{time}.gif";
    // At 60 frames per second this keeps 20 frames a second, 0.05 s apart.
    s.captureEveryFrames = 3;
    // The default of 320 is half the renderer's width, so a 640 x 360 output becomes a 320 x 180
    // clip.
    s.frameWidth = frameWidth;
    s.clipSeconds = clipSeconds;
    service = std::make_unique<LocalRecordingService>(s, &viewer);
    service->AddUploadHandler([this](std::int64_t id) { uploads.push_back(id); });
  }
  Recorder() { Make(); }

  // What the runner does around each frame, at 60 frames per second.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Polling comes first, so a finished save is reported before the frame is captured.
      service->Poll();
      service->CaptureFrame(renderer, clock);
      clock += 1.0 / 60;
    }
  }
};

}  // namespace

TEST_F(Recorder, KeepsEveryThirdFrameWhileRecordingAndNothingWhilePausedOrIdle) {
  Frames(9);
  EXPECT_EQ(renderer.reads, 0);  // idle
  service->StartRecording();
  Frames(30);
  EXPECT_EQ(service->HeldFrames(), 10u);
  service->PauseRecording();
  Frames(30);
  // The pixels are not even read while paused, rather than read and thrown away.
  EXPECT_EQ(renderer.reads, 10);
  service->ResumeRecording();
  service->ResumeRecording();  // while recording: nothing
  Frames(30);
  EXPECT_EQ(service->HeldFrames(), 20u);
  EXPECT_TRUE(service->IsRecording());
}

TEST_F(Recorder, StoppingWhilePausedStopsAndKeepsTheAttempt) {
  service->StartRecording();
  Frames(12);
  service->PauseRecording();
  EXPECT_TRUE(service->IsPaused());
  service->StopRecording();
  EXPECT_FALSE(service->IsPaused());
  EXPECT_FALSE(service->IsRecording());
  Frames(12);
  // 12 frames at one in three are 4; the frames run after stopping added none.
  EXPECT_EQ(service->HeldFrames(), 4u);  // the last recording
  service->PauseRecording();             // idle: nothing
  EXPECT_FALSE(service->IsPaused());
}

TEST_F(Recorder, AClipHoldsOnlyTheEndOfALongAttempt) {
  Make(1.0);  // one second: 20 frames at 20 per second
  service->StartRecording();
  Frames(600);
  // All 600 / 3 = 200 frames were read, though only the newest 20 are still held.
  EXPECT_EQ(renderer.reads, 200);
  EXPECT_EQ(service->HeldFrames(), 20u);
}

TEST_F(Recorder, TheSharingDialogSavesTheLastAttemptAsAGifAndThenReportsTheUpload) {
  std::vector<std::string> lines;
  // The sink refers to the local vector, so the previous one must be put back before this test
  // returns. An ASSERT placed before that point could return early and leave a dangling reference.
  engine::Log::Sink previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  service->StartRecording();
  // Ten frames are kept in this colour and ten in the next, so the first and last frames of the
  // clip show whether the order was kept.
  renderer.r = 255, renderer.g = 158, renderer.b = 207;
  Frames(30);
  renderer.r = 43, renderer.g = 29, renderer.b = 51;
  Frames(30);
  service->StopRecording();
  service->SetMetadata("level_num", 7);
  service->SetMetadata("score", 12345);
  service->ShowSharingDialog();
  // Waits for the file to be finished but calls no upload handler; that is left to the Poll in
  // Frames(1).
  service->WaitForSave();
  EXPECT_TRUE(uploads.empty());  // finished, but heard only at the start of a frame
  EXPECT_TRUE(service->IsSaving());
  Frames(1);
  engine::Log::SetSink(std::move(previous));
  EXPECT_THAT(uploads, ::testing::ElementsAre(1));
  EXPECT_FALSE(service->IsSaving());

  const fs::path clip = service->LastClip();
  ASSERT_TRUE(fs::exists(clip)) << clip;
  EXPECT_EQ(clip.parent_path(), folder.path / "Pictures");
  // Only the start is compared, because the rest of the name holds the time of saving.
  EXPECT_TRUE(clip.filename().string().starts_with("nubbo-level7-score12345-")) << clip;
  EXPECT_EQ(clip.extension(), ".gif");
  EXPECT_THAT(lines, ::testing::Contains("Recording saved: " + clip.string()));
  std::ifstream in(clip, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const servicestest::GifFile gif = servicestest::GifReader::Read(bytes);
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 180);
  EXPECT_EQ(gif.comment, "level_num 7, score 12345");
  ASSERT_EQ(gif.frames.size(), 20u);
  for (const auto& frame : gif.frames) EXPECT_EQ(frame.delayCentiseconds, 5);  // every third 1/60 s frame
  // The first pixel of the first frame, and below it the last pixel of the last one.
  EXPECT_TRUE(Near(&gif.frames[0].rgb[0], {255, 158, 207}));
  EXPECT_TRUE(Near(&gif.frames[19].rgb[gif.frames[19].rgb.size() - 3], {43, 29, 51}));

  service->PlayLastRecording();
  EXPECT_THAT(viewer.Opened(), ::testing::ElementsAre(clip.string()));
}

// At the shipped width of 640 pixels, one clip pixel per drawn pixel: what the
// file decodes to is what was grabbed, up to the palette's approximation.
TEST_F(Recorder, TheSavedClipDecodesToTheGrabbedFrames) {
  Make(10, engine::LocalRecordingSettings{}.frameWidth);
  renderer.scenery = true;
  service->StartRecording();
  // 36 frames give 12 reads, so clip frame f shows the scenery of read f.
  Frames(36);
  service->StopRecording();
  service->ShowSharingDialog();
  service->WaitForSave();
  Frames(1);
  std::ifstream in(service->LastClip(), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const servicestest::GifFile gif = servicestest::GifReader::Read(bytes);
  ASSERT_EQ(gif.width, 640);
  ASSERT_EQ(gif.height, 360);
  ASSERT_EQ(gif.frames.size(), 12u);
  for (size_t f = 0; f < gif.frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    double error = 0;
    int square = 0;
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x) {
        const auto want = Scenery(x, y, int(f));
        const std::uint8_t* got = &gif.frames[f].rgb[(size_t(y) * 640 + size_t(x)) * 3];
        for (int c = 0; c < 3; ++c) error += std::abs(int(got[c]) - int(want[c]));
        // Counts the places where the square was drawn and the file has its colour too. A clip one
        // frame behind would overlap the square in only 32 * 40 = 1280 pixels instead of 1600.
        square += want == std::array<std::uint8_t, 3>{255, 214, 10} && Near(got, want);
      }
    EXPECT_LT(error / (640.0 * 360 * 3), 3.0);  // the gradient, approximated closely
    EXPECT_EQ(square, 40 * 40);                 // the moving square, its colour kept, in its place
  }
}

// Held frames are packed without loss, whatever their runs.
TEST(RecorderFrames, PackWithoutLossAndFlatPicturesShrink) {
  // Builds a picture as a row of pixels, asking colourOf for the colour at each index; packing is
  // given no width or height.
  auto picture = [](size_t pixels, auto colourOf) {
    std::vector<std::uint8_t> rgb;
    for (size_t p = 0; p < pixels; ++p) {
      const std::array<std::uint8_t, 3> c = colourOf(p);
      rgb.insert(rgb.end(), c.begin(), c.end());
    }
    return rgb;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> rgb;
    // The largest packed size allowed, as a share of the raw size. One colour over 57600 pixels is
    // 172800 bytes and may take 3456; the single pixel may double from 3 bytes to 6; the empty
    // picture must pack to nothing.
    double mostPackedShare;
  };
  // In the runs case (p * p) >> 9 stays 0 for the first 23 pixels, since 22 * 22 = 484 is below
  // 512, and then changes faster and faster, so long runs shrink to single pixels.
  const Case cases[] = {
      {"one colour", picture(57600, [](size_t) { return std::array<std::uint8_t, 3>{255, 158, 207}; }), 0.02},
      {"every pixel different",
       picture(1000, [](size_t p) { return std::array<std::uint8_t, 3>{std::uint8_t(p), std::uint8_t(p >> 8), 7}; }), 1.01},
      {"runs of every length",
       picture(5000, [](size_t p) { return std::array<std::uint8_t, 3>{std::uint8_t((p * p) >> 9), 1, 2}; }), 1.01},
      {"a single pixel", picture(1, [](size_t) { return std::array<std::uint8_t, 3>{1, 2, 3}; }), 2},
      {"nothing", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> packed, unpacked;
    engine::LocalRecordingService::Pack(c.rgb, packed);
    engine::LocalRecordingService::Unpack(packed, unpacked);
    EXPECT_EQ(unpacked, c.rgb);
    EXPECT_LE(double(packed.size()), c.mostPackedShare * double(c.rgb.size()));
  }
}

TEST_F(Recorder, NothingRecordedMeansNothingSaved) {
  service->ShowSharingDialog();
  // Enough polls to deliver a report, had a save been started.
  Frames(2);
  EXPECT_FALSE(service->IsSaving());
  EXPECT_TRUE(uploads.empty());
  EXPECT_FALSE(fs::exists(folder.path / "Pictures"));
  service->PlayLastRecording();
  EXPECT_TRUE(viewer.Opened().empty());
}

TEST(LocalRecordingServiceFileName, PatternTakesMetadataAndTime) {
  const std::map<std::string, int> metadata{{"level_num", 7}, {"score", 12345}};
  // Names without metadata vanish, a brace that is never closed stays as text, and slashes become
  // underscores, so the result is a single file name and not a path: a/{score}/../b.gif gives
  // a_12345_.._b.gif.
  struct Case {
    std::string pattern, want;
  } cases[] = {
      {"nubbo-level{level_num}-score{score}-{time}.gif", "nubbo-level7-score12345-20250131-154500.gif"},
      {"clip-{time}.gif", "clip-20250131-154500.gif"},
      {"{missing}x{", "x{"},
      {"a/{score}/../b.gif", "a_12345_.._b.gif"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalRecordingService::FileName(c.pattern, metadata, "20250131-154500"), c.want) << c.pattern;
}
