#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/services/ClipFrames.h"
#include "engine/services/RecordingService.h"

namespace engine {

class WebBrowser;

struct LocalRecordingSettings {
  std::filesystem::path folder;  // where clips are saved (the user's pictures)
  // The clip's file name: "{key}" is the metadata value under key ("" when
  // unset), "{time}" the local date and time of saving (20250131-154500).
  std::string fileNamePattern = "clip-{time}.gif";
  int captureEveryFrames = 3;  // 60 frames per second become 20
  int frameWidth = 640;        // pixels; the height keeps the picture's proportions
  double clipSeconds = 10;     // how much of the end of an attempt a clip keeps
};

// Desktop recording: keeps the last seconds of the attempt as small frames
// grabbed from the renderer, and saves them as an animated GIF when the sharing
// dialog is asked for. Saving counts as the upload.
//
// On the main thread a grab is a 2x2-sampled reduction of the drawn pixels to
// frameWidth, read where they lie (no copy of the frame, no encoding); frames are grabbed only while
// recording, so a paused game adds nothing and the clip skips the pause.
// Encoding and writing run on a worker thread; the upload event for the saved
// clip comes at a later Poll(), on the main thread. Destroying the service
// waits for a save in progress, so a clip is never left half written.
// In a browser, which gives the page no threads, the clip is encoded on the main
// thread, and once saved it is handed to the viewer (a download there).
class LocalRecordingService final : public RecordingService {
 public:
  // `viewer` opens saved clips for PlayLastRecording (may be null).
  explicit LocalRecordingService(LocalRecordingSettings settings, WebBrowser* viewer = nullptr);
  LocalRecordingService(const LocalRecordingService&) = delete;
  LocalRecordingService& operator=(const LocalRecordingService&) = delete;
  ~LocalRecordingService() override;

  bool IsSupported() const override { return true; }
  bool CanRecord() const override { return !settings_.folder.empty(); }
  bool IsRecording() const override { return state_ == State::recording; }
  bool IsPaused() const override { return state_ == State::paused; }
  void StartRecording() override;
  void StopRecording() override;
  void PauseRecording() override;
  void ResumeRecording() override;
  void SetMetadata(const std::string& key, int value) override { metadata_[key] = value; }
  void ShowSharingDialog() override;
  void PlayLastRecording() override;
  std::string LastClipLocation() const override { return lastClip_.string(); }
  void AddUploadHandler(UploadHandler handler) override { handlers_.push_back(std::move(handler)); }
  void Poll() override;

  // Call once a frame after the world has drawn and before presenting, with
  // the real clock's seconds.
  void CaptureFrame(RenderBackend& renderer, double seconds);

  // A save runs, or its outcome waits for the next Poll().
  bool IsSaving() const { return worker_.joinable() || saveDone_.load(); }
  // Blocks until a save in progress has finished; its event still waits for Poll().
  void WaitForSave();
  // The last clip saved; empty before the first.
  const std::filesystem::path& LastClip() const { return lastClip_; }
  // Frames held by the recording in progress, or else by the last one.
  size_t HeldFrames() const;

  // How a held frame is kept: RGB bytes packed without loss, and back.
  static void Pack(std::span<const std::uint8_t> rgb, std::vector<std::uint8_t>& packed);
  static void Unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& rgb);

  static std::string FileName(const std::string& pattern, const std::map<std::string, int>& metadata,
                              const std::string& time);

 private:
  enum class State { idle, recording, paused };
  // Frames kept without loss, packed (runs of one colour and stretches of
  // different ones: a clip of the game is mostly flat colour) and compressed
  // against the frame before, so ten seconds take about a megabyte rather
  // than a hundred and forty. Times are recorded time, pauses left out.
  struct Clip {
    int width = 0, height = 0;
    ClipFrames frames;
    double keepFrom = 0;  // the clip is the frames from this time on
  };
  struct SaveResult {
    bool saved = false;
    std::filesystem::path file;
    std::string error;
  };

  void Grab(RenderBackend& renderer);
  void Sample(const RenderBackend::PixelView& image);
  static SaveResult Save(const Clip& clip, const std::filesystem::path& file, const std::string& comment);

  LocalRecordingSettings settings_;
  WebBrowser* viewer_;
  State state_ = State::idle;
  std::shared_ptr<Clip> current_;
  std::shared_ptr<const Clip> last_;
  std::map<std::string, int> metadata_;
  std::vector<UploadHandler> handlers_;

  std::uint64_t framesSeen_ = 0;  // frames drawn while recording
  double recordedSeconds_ = 0;
  std::optional<double> previousSeconds_;
  double frameSeconds_ = 1.0 / 60;  // the last frame's length
  // Where each clip pixel samples the drawn picture (two columns, two rows).
  int sampledWidth_ = 0, sampledHeight_ = 0;
  std::vector<int> sampleColumns_, sampleRows_;
  std::vector<std::uint8_t> sampled_, packed_;  // the last grab, before and after packing

  std::thread worker_;
  std::atomic<bool> saveDone_{false};
  SaveResult saveResult_;  // written by the worker before saveDone_
  std::filesystem::path lastClip_;
  std::int64_t nextVideoId_ = 1;
};

}  // namespace engine
