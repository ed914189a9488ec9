#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A playing sound, as a backend hands it out. Ids are never reused, so a handle
// kept after its sound ended (and its channel went to another sound) simply
// refers to nothing: every operation on it is a no-op and IsPlaying is false.
using VoiceId = std::uint64_t;
constexpr VoiceId kNoVoice = 0;

// Where sound goes. Clips are named ("Jump") and live in assets/audio/NAME.ogg.
// Sound effects play on voices (many at once); music plays on its own single
// channel, so starting a piece of music replaces the one before. Volumes are 0..1.
// The windowed runner uses SdlAudioBackend; headless runs and tests use
// RecordingAudioBackend. All calls come from the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads a clip ahead of its first play. On the SDL backend a clip whose file
  // is missing or unreadable is a DataError (as it is at Play); the recording
  // backend accepts any name.
  virtual void Prepare(const std::string& clip) = 0;
  // The clip's length in seconds; 0 when not known.
  virtual float ClipLength(const std::string& clip) = 0;

  // Starts a sound effect; kNoVoice when it could not start (no free voice, no device).
  virtual VoiceId Play(const std::string& clip, bool loop, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  // Sounding now: false once it ended or was stopped, and while it is paused.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;

  // Replaces the music with this clip from its start. The id names this piece of
  // music until the next PlayMusic, so a caller can tell whether it is still its own.
  virtual VoiceId PlayMusic(const std::string& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  // Music sounding now (not paused, not stopped, not ended).
  virtual bool IsMusicPlaying() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // The id PlayMusic gave the current music; kNoVoice after StopMusic.
  virtual VoiceId CurrentMusic() const = 0;

  // The player's overall levels (0..1, 1 at start): every sound effect's own
  // volume, and the music's, is multiplied by its level, now and later.
  virtual void SetSoundLevel(float level) = 0;
  virtual void SetMusicLevel(float level) = 0;
  virtual float SoundLevel() const = 0;
  virtual float MusicLevel() const = 0;
};

}  // namespace engine
