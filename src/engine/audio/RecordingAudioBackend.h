#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Resources;

// The headless backend: plays nothing and records every call, keeping a
// virtual "is playing" state so game code behaves as with sound. A non-looping
// sound plays for its clip's length when that is known (from the WAV header of
// assets/audio/NAME.ogg, found through the resources), otherwise until stopped;
// a looping one until stopped. Time comes from the clock function given (the
// world's clock, say); without one, time stands still and sounds play until
// stopped. Any clip name is accepted unless RequireClipFiles is on, so tests
// need no sound files.
class RecordingAudioBackend final : public AudioBackend {
 public:
  enum class Op { Prepare, Play, Stop, Pause, Resume, SetVolume, PlayMusic, StopMusic, PauseMusic, ResumeMusic,
                  SetMusicVolume, SetSoundLevel, SetMusicLevel };
  // One call as it arrived. Fields a call does not have keep their defaults.
  struct Call {
    Op op = Op::Play;
    std::string clip;         // Prepare, Play, PlayMusic; for the others the voice's clip when known
    VoiceId voice = kNoVoice; // the voice acted on or handed out (music: the music's id)
    bool loop = false;
    float volume = 1;
    bool music = false;       // a music-channel call
    double time = 0;          // clock seconds when it was made
  };

  explicit RecordingAudioBackend(std::function<double()> now = {}, const Resources* resources = nullptr);
  void SetClock(std::function<double()> now) { now_ = std::move(now); }
  // As new, on this clock, but keeping the clip lengths read so far: a player of
  // many short runs reads each sound file once.
  void Restart(std::function<double()> now);
  // With resources given: a clip without its WAV file becomes a DataError, as on
  // the SDL backend (for headless runs of the real game; off by default so tests
  // can name any clip).
  void RequireClipFiles(bool require) { requireFiles_ = require; }

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Clips of every Play and PlayMusic call, in order.
  std::vector<std::string> PlayedClips() const;
  int PlayCount(std::string_view clip) const;
  // Voices sounding now.
  int PlayingVoiceCount() const;
  // The clip on the music channel ("" after StopMusic or before any music).
  const std::string& MusicClip() const { return music_.clip; }
  static std::string_view OpName(Op op);

  // --- AudioBackend ---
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
  VoiceId CurrentMusic() const override { return music_.id; }
  void SetSoundLevel(float level) override;
  void SetMusicLevel(float level) override;
  float SoundLevel() const override { return soundLevel_; }
  float MusicLevel() const override { return musicLevel_; }

 private:
  float soundLevel_ = 1, musicLevel_ = 1;
  struct Voice {
    VoiceId id = kNoVoice;
    std::string clip;
    bool loop = false;
    float volume = 1;
    float length = 0;      // 0: unknown, plays until stopped
    double startTime = 0;  // moved later by the time spent paused
    bool paused = false;
    double pausedAt = 0;
  };

  double Now() const { return now_ ? now_() : 0.0; }
  bool Sounding(const Voice& v) const;
  void Record(Call call);
  Voice* Find(VoiceId id);

  std::function<double()> now_;
  const Resources* resources_;
  bool requireFiles_ = false;
  std::vector<Call> calls_;
  std::map<VoiceId, Voice> voices_;
  std::map<std::string, float, std::less<>> lengths_;
  Voice music_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
