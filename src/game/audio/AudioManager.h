#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
class AudioSource;
}

namespace game {

class JSONManager;
class Parameters;
class PlatformManager;

// All sound goes through here (tag "AudioManager"): one-shot sounds, a queue of
// sounds played one after another on the main sound source, the music, and the
// music and sound switches that also persist the player's choice.
//
// Clip names are AudioClipEnum member names; the clip itself comes from the
// object tagged "AudioClipHolder", whose n-th AudioSource carries the clip of the
// member with value n (its sources are never played). A name that is not a
// member is bad data: DataError. Scene data: `audioSourceSound` and
// `audioSourceMusic` name the objects whose AudioSource plays sounds and music.
class AudioManager : public Base {
 public:
  static constexpr float kSoundGap = 0.5f;  // seconds counted per entry when estimating a queue's length
  // The player's volumes, in per cent of full, beside the on/off switches.
  static constexpr const char* kMusicVolumeKey = "MUSICVOLUME";
  static constexpr const char* kSoundVolumeKey = "SOUNDVOLUME";
  static constexpr int kFullVolume = 100;
  static constexpr int kVolumeStep = 10;

  engine::ObjectRef audioSourceSound;
  engine::ObjectRef audioSourceMusic;

  std::string_view TypeName() const override { return "AudioManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  // The queue step, every frame, paused or not.
  void Update() override;

  // One sound on `source` (the main sound source when null). Without a source,
  // `resetQueue` cancels a running queue. Restarts the source; nothing with sound off.
  void PlaySound(const std::string& sound, engine::AudioSource* source, bool resetQueue);
  // Decodes the sound now, so that its first play later costs no frame; nothing with sound off.
  void PrepareSound(const std::string& sound);
  // Starts a queue (replacing one in progress; a sound already playing goes on).
  void PlaySound(const std::vector<std::string>& sounds);
  // Switches the music to this clip; a clip already playing goes on without a restart.
  void PlayMusic(const std::string& music);
  // Starts or resumes the music source when it is not playing.
  void PlayMusic();
  void PauseMusic();
  // Null: clears the queue and stops the main sound source; else stops `source`.
  void StopSound(engine::AudioSource* source);
  void StopMusic();
  float GetAudioLength(const std::string& audio);
  // Sum of the clips' lengths plus kSoundGap per entry.
  float GetAudioLength(const std::vector<std::string>& audio);
  void SetMusicState(bool state);
  void SetSoundState(bool state);
  // The stored volume (per cent; full when absent or not a number) and the
  // mixer's levels set from both.
  int GetVolume(std::string_view key) const;
  void ApplyVolumes();
  // Moves the stored volume by `steps` kVolumeSteps within 0 … full, and applies it.
  void StepVolume(std::string_view key, int steps);
  // The clip for a member name; nullopt when the holder gives none.
  std::optional<std::string> GetAudioClipFromId(std::string_view id);
  std::optional<std::string> GetAudioClipFromHolder(AudioClipEnum audioClip);

  const std::vector<std::string>& SoundQueue() const { return soundQueue; }
  int SoundPosition() const { return soundPosition; }
  engine::AudioSource* SoundSource() const { return soundSource.Get(); }
  engine::AudioSource* MusicSource() const { return musicSource.Get(); }

 private:
  void InitReferences();
  void EnsureReferences();
  void PrepareAudioSource(engine::AudioSource& source, const std::string& clip);
  // The holder's clips in order; looked up again only when the world's objects changed.
  const std::vector<engine::AudioSource*>& HolderSources();
  void SetQueue(const std::vector<std::string>& sounds);
  void SetNextInQueue();
  void ResetQueue();
  // The music the current scene asks for, from the menus table ("" for none).
  std::string LoadedSceneMusic() const;

  engine::Ref<Parameters> parameters;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<JSONManager> jsonManager;
  engine::ObjectRef uiManager;
  engine::ObjectRef audioClipHolder;
  engine::Ref<engine::AudioSource> soundSource;
  engine::Ref<engine::AudioSource> musicSource;
  std::vector<std::string> soundQueue;
  int soundPosition = -1;
  std::vector<engine::AudioSource*> holderSources;
  const engine::GameObject* holderSourcesOf = nullptr;
  std::uint64_t holderSourcesStructure = 0;  // the world's StructureChanges() + 1 when looked up
};

}  // namespace game
