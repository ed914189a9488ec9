#include "engine/services/ScriptedRecordingService.h"

namespace engine {

void ScriptedRecordingService::CompleteUpload(std::int64_t videoId) {
  events_.Post([this, videoId] {
    for (const UploadHandler& handler : handlers_) handler(videoId);
  });
}

void ScriptedRecordingService::StartRecording() {
  if (!supported_) return;
  state_ = State::recording;
  calls_.push_back("Start");
}

void ScriptedRecordingService::StopRecording() {
  if (!supported_ || state_ == State::idle) return;
  state_ = State::idle;
  calls_.push_back("Stop");
}

void ScriptedRecordingService::PauseRecording() {
  if (!supported_ || state_ != State::recording) return;
  state_ = State::paused;
  calls_.push_back("Pause");
}

void ScriptedRecordingService::ResumeRecording() {
  if (!supported_ || state_ != State::paused) return;
  state_ = State::recording;
  calls_.push_back("Resume");
}

void ScriptedRecordingService::SetMetadata(const std::string& key, int value) {
  if (!supported_) return;
  metadata_[key] = value;
  calls_.push_back("SetMetadata " + key + " " + std::to_string(value));
}

void ScriptedRecordingService::ShowSharingDialog() {
  if (!supported_) return;
  calls_.push_back("ShowSharingDialog");
  if (uploadOnShare_) CompleteUpload(nextVideoId_++);
}

void ScriptedRecordingService::PlayLastRecording() {
  if (!supported_) return;
  calls_.push_back("PlayLastRecording");
}

}  // namespace engine
