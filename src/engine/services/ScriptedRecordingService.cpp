/*
 * Follows the recording state machine without recording anything, logging only calls that pass
 * their support and state checks. Upload events go through a queue, so handlers run from Poll()
 * and not inside the call that caused them.
 */
#include "engine/services/ScriptedRecordingService.h"

#include "engine/core/CallLog.h"

namespace engine {

void ScriptedRecordingService::CompleteUpload(std::int64_t videoId) {
  // The handler list is read at delivery, so a handler added after this call but before Poll()
  // still hears the event.
  events_.Post([this, videoId] {
    for (const UploadHandler& handler : handlers_) handler(videoId);
  });
}

void ScriptedRecordingService::StartRecording() {
  if (!supported_) return;
  // Starting is accepted from any state, so a second Start while recording or paused is logged
  // again.
  state_ = State::recording;
  AppendToCallLog<std::string>(calls_, "Start");
}

void ScriptedRecordingService::StopRecording() {
  if (!supported_ || state_ == State::idle) return;
  state_ = State::idle;
  AppendToCallLog<std::string>(calls_, "Stop");
}

void ScriptedRecordingService::PauseRecording() {
  if (!supported_ || state_ != State::recording) return;
  state_ = State::paused;
  AppendToCallLog<std::string>(calls_, "Pause");
}

void ScriptedRecordingService::ResumeRecording() {
  if (!supported_ || state_ != State::paused) return;
  state_ = State::recording;
  AppendToCallLog<std::string>(calls_, "Resume");
}

void ScriptedRecordingService::SetMetadata(const std::string& key, int value) {
  if (!supported_) return;
  metadata_[key] = value;
  AppendToCallLog<std::string>(calls_, "SetMetadata " + key + " " + std::to_string(value));
}

void ScriptedRecordingService::ShowSharingDialog() {
  if (!supported_) return;
  AppendToCallLog<std::string>(calls_, "ShowSharingDialog");
  // Ids count up from 1 and advance only for uploads started here.
  if (uploadOnShare_) CompleteUpload(nextVideoId_++);
}

void ScriptedRecordingService::PlayLastRecording() {
  if (!supported_) return;
  AppendToCallLog<std::string>(calls_, "PlayLastRecording");
}

}  // namespace engine
