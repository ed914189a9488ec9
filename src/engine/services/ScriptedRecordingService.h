#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/services/AnswerQueue.h"
#include "engine/services/RecordingService.h"

namespace engine {

// Headless recording: unsupported until a test turns it on, then it keeps the
// state machine and every call that took effect in Calls() ("Start", "Stop",
// "Pause", "Resume", "SetMetadata level_num 7", "ShowSharingDialog",
// "PlayLastRecording"). An upload happens when the test says so
// (CompleteUpload) or, with SetUploadOnShare, when the sharing dialog is shown;
// its event comes at the next Poll().
class ScriptedRecordingService final : public RecordingService {
 public:
  void SetSupported(bool supported, bool canRecord = true) {
    supported_ = supported;
    canRecord_ = canRecord;
  }
  void SetUploadOnShare(bool upload) { uploadOnShare_ = upload; }
  // Queues an upload-complete event for the next Poll().
  void CompleteUpload(std::int64_t videoId);

  bool IsSupported() const override { return supported_; }
  bool CanRecord() const override { return supported_ && canRecord_; }
  bool IsRecording() const override { return state_ == State::recording; }
  bool IsPaused() const override { return state_ == State::paused; }
  void StartRecording() override;
  void StopRecording() override;
  void PauseRecording() override;
  void ResumeRecording() override;
  void SetMetadata(const std::string& key, int value) override;
  void ShowSharingDialog() override;
  void PlayLastRecording() override;
  void AddUploadHandler(UploadHandler handler) override { handlers_.push_back(std::move(handler)); }
  void Poll() override { events_.Deliver(); }

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  const std::map<std::string, int>& Metadata() const { return metadata_; }

 private:
  enum class State { idle, recording, paused };
  bool supported_ = false, canRecord_ = false, uploadOnShare_ = false;
  State state_ = State::idle;
  std::int64_t nextVideoId_ = 1;
  std::map<std::string, int> metadata_;
  std::vector<std::string> calls_;
  std::vector<UploadHandler> handlers_;
  AnswerQueue events_;
};

}  // namespace engine
