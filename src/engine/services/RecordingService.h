#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The platform's gameplay recording: records what the game shows, is paused
// and resumed with it, and offers the last recording for sharing.
//
// The service holds the state (idle, recording, paused): Start begins a new
// recording from any state, Stop ends it from recording or paused and keeps it
// as the last recording, Pause works while recording and Resume while paused;
// calls in any other state do nothing. Where IsSupported() is false every call
// does nothing.
//
// The upload-complete event comes on the main thread, at the start of a later
// frame (the runner calls Poll() before each frame), never inside a call.
class RecordingService {
 public:
  using UploadHandler = std::function<void(std::int64_t videoId)>;

  virtual ~RecordingService() = default;

  virtual bool IsSupported() const = 0;
  // Whether this device can record now.
  virtual bool CanRecord() const = 0;
  virtual bool IsRecording() const = 0;
  virtual bool IsPaused() const = 0;

  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;
  virtual void PauseRecording() = 0;
  virtual void ResumeRecording() = 0;

  // Attached to what the sharing dialog shares.
  virtual void SetMetadata(const std::string& key, int value) = 0;
  // Offers the last recording for sharing; sharing it ends in the upload event.
  virtual void ShowSharingDialog() = 0;
  virtual void PlayLastRecording() = 0;
  // Where the last shared clip was kept, when the player can find it there.
  virtual std::string LastClipLocation() const { return {}; }

  // Every handler added hears every upload, in the order added.
  virtual void AddUploadHandler(UploadHandler handler) = 0;

  // Delivers what is due (finished uploads). Main thread, once per frame.
  virtual void Poll() = 0;
};

}  // namespace engine
