#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip ("Jump" is assets/audio/Jump.ogg) through the
// world's audio backend (World::GetServices().audio). Without a backend every
// operation does nothing and IsPlaying is false.
//
// Data fields: clip (text), loop (false), volume (1, 0..1), playOnAwake
// (false: plays each time the source starts taking part), music (false: a
// music source plays on the backend's single music channel, so starting one
// music source silences any other).
//
// A source plays one sound at a time: Play restarts it from the start (or, when
// paused, resumes it). A source that is disabled, deactivated or destroyed
// stops its sound. Setting a different clip stops the sound too.
class AudioSource final : public Component {
 public:
  bool loop = false;
  bool playOnAwake = false;
  bool music = false;

  std::string_view TypeName() const override { return "AudioSource"; }
  void Fields(FieldVisitor& visitor) override;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Sounding now: false when paused, stopped or ended, and for a music source
  // whose music another source has replaced.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }

  void SetClip(std::string clip);
  const std::string& Clip() const { return clip_; }
  // The clip's length in seconds; 0 with no clip, no backend, or when unknown.
  float ClipLength() const;
  // Applies to the sound playing now as well.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

 protected:
  void OnAwake() override;
  void OnActivation(bool active) override;
  void OnDestroyed() override { Stop(); }

 private:
  AudioBackend* Backend() const;
  // This source's music still holds the music channel.
  bool OwnsMusic(const AudioBackend& backend) const;

  std::string clip_;
  float volume_ = 1;
  VoiceId voice_ = kNoVoice;
  bool paused_ = false;
};

}  // namespace engine
