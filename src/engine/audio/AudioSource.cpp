/*
 * Turns a source's calls into backend calls and keeps in voice_ the one id that links the source
 * to its sound. The id may outlive the sound, so whether it still plays is asked of the backend
 * each time, while paused_ is remembered here. Sound effects are addressed by voice. Music shares
 * one channel among all sources, so stopping, pausing, resuming or changing its volume first
 * checks that the channel still holds this source's piece.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Fields(FieldVisitor& visitor) {
  visitor.Field("clip", clip_);
  visitor.Field("loop", loop);
  visitor.Field("volume", volume_);
  visitor.Field("playOnAwake", playOnAwake);
  visitor.Field("music", music);
}

AudioBackend* AudioSource::Backend() const { return world().GetServices().audio; }

bool AudioSource::OwnsMusic(const AudioBackend& backend) const {
  // The kNoVoice test matters: after StopMusic the backend's id is kNoVoice too, and a source that
  // never started would match it.
  return voice_ != kNoVoice && backend.CurrentMusic() == voice_;
}

void AudioSource::OnAwake() {
  // Fields hands out volume_ itself, so a value set that way has not passed the clamp in
  // SetVolume.
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  // Reading the length finds the clip's file, so a missing clip shows when the
  // scene loads rather than at its first play.
  if (AudioBackend* b = Backend(); b && !clip_.empty()) b->ClipLength(clip_);
}

void AudioSource::OnActivation(bool active) {
  // Stop also clears paused_, so a source that was paused when deactivated later starts afresh
  // instead of resuming.
  if (!active) Stop();
  else if (playOnAwake) Play();
}

void AudioSource::Play() {
  AudioBackend* b = Backend();
  if (!b || clip_.empty()) return;
  if (paused_) return UnPause();
  if (music) {
    voice_ = b->PlayMusic(clip_, loop, volume_);
  } else {
    // Once voice_ is overwritten the old sound could no longer be reached, and a looping one would
    // play on.
    if (voice_ != kNoVoice) b->Stop(voice_);
    voice_ = b->Play(clip_, loop, volume_);
  }
}

void AudioSource::Stop() {
  paused_ = false;
  AudioBackend* b = Backend();
  if (!b || voice_ == kNoVoice) return;
  if (!music) b->Stop(voice_);
  else if (OwnsMusic(*b)) b->StopMusic();
  voice_ = kNoVoice;
}

void AudioSource::Pause() {
  AudioBackend* b = Backend();
  if (!b || paused_ || !IsPlaying()) return;
  if (music) b->PauseMusic();
  else b->Pause(voice_);
  paused_ = true;
}

void AudioSource::UnPause() {
  AudioBackend* b = Backend();
  if (!b || !paused_) return;
  paused_ = false;
  if (!music) b->Resume(voice_);
  else if (OwnsMusic(*b)) b->ResumeMusic();
}

bool AudioSource::IsPlaying() const {
  const AudioBackend* b = Backend();
  if (!b || voice_ == kNoVoice) return false;
  return music ? OwnsMusic(*b) && b->IsMusicPlaying() : b->IsPlaying(voice_);
}

void AudioSource::SetClip(std::string clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

float AudioSource::ClipLength() const {
  AudioBackend* b = Backend();
  return b && !clip_.empty() ? b->ClipLength(clip_) : 0.0f;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend* b = Backend();
  if (!b || voice_ == kNoVoice) return;
  if (!music) b->SetVolume(voice_, volume_);
  else if (OwnsMusic(*b)) b->SetMusicVolume(volume_);
}

}  // namespace engine
