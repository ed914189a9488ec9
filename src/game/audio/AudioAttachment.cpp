/*
 * Checks its data in Awake, looks up the two managers in Start, then asks AudioManager to play the
 * clip once.
 */
#include "game/audio/AudioAttachment.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

namespace game {

void AudioAttachment::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("audioSource", audioSource);
  visitor.Field("audioClip", audioClip);
}

void AudioAttachment::Awake() {
  if (!AudioClipFromName(audioClip)) FailData("audioClip \"" + audioClip + "\" is not a clip name");
  if (audioSource && !audioSource->GetComponent<engine::AudioSource>())
    FailData("audioSource names \"" + audioSource->name + "\", which has no AudioSource");
}

void AudioAttachment::Start() {
  gameManager = FindWithTag<GameManager>("GameManager");
  audioManager = FindWithTag<AudioManager>("AudioManager");
  PlaySound();
}

void AudioAttachment::PlaySound() {
  if (!gameManager || !audioManager) return;  // not in a level
  // With a start time of 10, a call at 10.5 or earlier stays silent and one at 10.6 plays.
  if (WallClock() <= gameManager->GetStartTime() + kQuietStartDuration) return;
  engine::AudioSource* source = audioSource ? audioSource->GetComponent<engine::AudioSource>() : nullptr;
  // A null source selects the main sound source, and `true` then also drops any queued sounds.
  audioManager->PlaySound(audioClip, source, true);
}

}  // namespace game
