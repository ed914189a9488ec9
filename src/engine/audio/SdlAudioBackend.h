#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Resources;

// Sound through SDL2_mixer: 44.1 kHz stereo, kVoiceChannels mixing channels for
// sound effects, and SDL_mixer's music stream for music. Clips are Ogg Vorbis
// files "audio/NAME.ogg" (or WAV files "audio/NAME.wav") found through the
// resources (generated clips sit next to the executable, in assets/audio/). A
// sound effect is decoded once, when first prepared or played, and kept; music
// is streamed from its file as it plays, never decoded whole.
//
// When the audio device cannot be opened (no sound card, a server without
// audio) it logs one line and goes silent: every play hands out kNoVoice and
// nothing reports as playing, but missing clip files are still DataErrors so a
// silent machine finds the same data faults as a loud one.
class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kVoiceChannels = 32;

  explicit SdlAudioBackend(const Resources& resources);
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
  ~SdlAudioBackend() override;

  // The device could not be opened; nothing is heard.
  bool IsSilent() const;

  void Prepare(const std::string& clip) override;
  float ClipLength(const std::string& clip) override;
  VoiceId Play(const std::string& clip, bool loop, float volume) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  VoiceId PlayMusic(const std::string& clip, bool loop, float volume) override;
  void StopMusic() override;
  void PauseMusic() override;
  void ResumeMusic() override;
  bool IsMusicPlaying() const override;
  void SetMusicVolume(float volume) override;
  VoiceId CurrentMusic() const override;
  void SetSoundLevel(float level) override;
  void SetMusicLevel(float level) override;
  float SoundLevel() const override;
  float MusicLevel() const override;
  // What the mixer itself plays at now, 0 … MIX_MAX_VOLUME (128): the sound
  // channels' master volume and the music's volume; -1 with no device.
  int MixerMasterVolume() const;
  int MixerMusicVolume() const;

 private:
  struct State;  // SDL_mixer's objects stay out of this header
  std::unique_ptr<State> state_;
};

}  // namespace engine
