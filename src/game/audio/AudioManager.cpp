/*
 * Plays sounds and music by name, on its own two sources or on one the caller gives. A name
 * becomes an AudioClipEnum, which indexes the AudioSources on the clip holder object; the clip
 * found there is put on the target source before it plays. Lists of sounds wait in soundQueue, and
 * Update starts the next entry when the main source falls idle. The on and off switches live in
 * parameters and are mirrored as text in platformManager, which also keeps the volumes.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/services/PlatformManager.h"

namespace game {

void AudioManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("audioSourceSound", audioSourceSound);
  visitor.Field("audioSourceMusic", audioSourceMusic);
}

void AudioManager::Start() {
  InitReferences();
  ResetQueue();
  ApplyVolumes();
}

// Reads a volume stored as text. Empty text, "70%" or a number too large for an int counts as full
// volume, while "-5" is clamped to 0. It uses platformManager directly, so the references must be
// set before the call.
int AudioManager::GetVolume(std::string_view key) const {
  const std::string text = platformManager->GetValue(std::string(key));
  int volume = kFullVolume;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
  // from_chars also succeeds when it stops early, so `end` is compared to make sure the whole text
  // was a number.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return kFullVolume;
  return std::clamp(volume, 0, kFullVolume);
}

void AudioManager::ApplyVolumes() {
  engine::AudioBackend* backend = world().GetServices().audio;
  if (!backend) return;
  // The backend gets a share from 0 to 1, since GetVolume stays within 0 and kFullVolume.
  backend->SetMusicLevel(float(GetVolume(kMusicVolumeKey)) / float(kFullVolume));
  backend->SetSoundLevel(float(GetVolume(kSoundVolumeKey)) / float(kFullVolume));
}

// Negative steps lower the volume. The result is clamped before it is stored, so steps past either
// end do not add up.
void AudioManager::StepVolume(std::string_view key, int steps) {
  const int volume = std::clamp(GetVolume(key) + steps * kVolumeStep, 0, kFullVolume);
  platformManager->SetValue(std::string(key), std::to_string(volume));
  ApplyVolumes();
}

void AudioManager::InitReferences() {
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  jsonManager = FindWithTag<JSONManager>("JSONManager");
  uiManager = world().FindWithTag("UIManager");
  audioClipHolder = world().FindWithTag("AudioClipHolder");
  if (!audioClipHolder) FailData("no active object tagged \"AudioClipHolder\"");
  // The enum value is used as an index into these sources, so their order on the holder must
  // follow the enum. Extra sources are accepted.
  const size_t clips = audioClipHolder->GetComponents<engine::AudioSource>().size();
  if (clips < size_t(kAudioClipCount))
    FailData("the clip holder has " + std::to_string(clips) + " audio sources, one per clip needs " +
             std::to_string(kAudioClipCount));
  soundSource = audioSourceSound ? audioSourceSound->GetComponent<engine::AudioSource>() : nullptr;
  if (!soundSource) FailData("audioSourceSound names no object with an AudioSource");
  musicSource = audioSourceMusic ? audioSourceMusic->GetComponent<engine::AudioSource>() : nullptr;
  if (!musicSource) FailData("audioSourceMusic names no object with an AudioSource");
}

// A set `parameters` stands for the whole group of references.
void AudioManager::EnsureReferences() {
  // A component that starts before this one in the same frame may already call in.
  if (!parameters) InitReferences();
}

void AudioManager::Update() {
  if (soundSource->IsPlaying()) return;
  if (soundQueue.empty()) return;
  // The cast keeps the comparison signed: a new queue starts at -1, which would turn into a huge
  // number against an unsigned size. For two sounds the position goes -1, 0, 1, and then the queue
  // is reset.
  if (soundPosition < int(soundQueue.size()) - 1) SetNextInQueue();
  else ResetQueue();
}

void AudioManager::PlaySound(const std::string& sound, engine::AudioSource* source, bool resetQueue) {
  EnsureReferences();
  if (!parameters->GetSound()) return;
  // A sound on the caller's own source leaves the queue alone. SetNextInQueue passes false, since
  // it would otherwise clear the queue it is working through.
  if (!source && resetQueue) ResetQueue();
  engine::AudioSource& target = source ? *source : *soundSource;
  const std::optional<std::string> clip = GetAudioClipFromId(sound);
  if (!clip) return;
  PrepareAudioSource(target, *clip);
  target.Play();
}

void AudioManager::PrepareSound(const std::string& sound) {
  EnsureReferences();
  engine::AudioBackend* audio = world().GetServices().audio;
  if (!audio || !parameters->GetSound()) return;
  if (const std::optional<std::string> clip = GetAudioClipFromId(sound)) audio->Prepare(*clip);
}

void AudioManager::PlaySound(const std::vector<std::string>& sounds) {
  EnsureReferences();
  SetQueue(sounds);
}

void AudioManager::SetQueue(const std::vector<std::string>& sounds) {
  if (!parameters->GetSound()) return;
  // Nothing starts here: Update picks up the first entry once the main source is idle, so a sound
  // already playing there finishes first.
  soundQueue = sounds;
  soundPosition = -1;
}

void AudioManager::SetNextInQueue() {
  soundPosition += 1;
  PlaySound(soundQueue[size_t(soundPosition)], nullptr, false);
}

void AudioManager::ResetQueue() {
  soundQueue.clear();
  soundPosition = 0;
}

void AudioManager::PlayMusic(const std::string& music) {
  EnsureReferences();
  if (!parameters->GetMusic()) return;
  const std::optional<std::string> clip = GetAudioClipFromId(music);
  if (!clip) return;
  if (*clip == musicSource->Clip() && musicSource->IsPlaying()) return;  // goes on without a restart
  // A paused source that already holds this clip is not prepared again, because that would stop it
  // and PlayMusic() could not resume it.
  if (*clip != musicSource->Clip()) PrepareAudioSource(*musicSource, *clip);
  PlayMusic();
}

void AudioManager::PlayMusic() {
  EnsureReferences();
  if (parameters->GetMusic() && !musicSource->IsPlaying()) musicSource->Play();  // resumes when paused
}

void AudioManager::PauseMusic() {
  EnsureReferences();
  if (parameters->GetMusic()) musicSource->Pause();
}

void AudioManager::StopSound(engine::AudioSource* source) {
  EnsureReferences();
  if (source) return source->Stop();
  // Without this, Update would find the source idle and start the next queued sound.
  ResetQueue();
  soundSource->Stop();
}

void AudioManager::StopMusic() {
  EnsureReferences();
  musicSource->Stop();
}

float AudioManager::GetAudioLength(const std::string& audio) {
  if (!GetAudioClipFromId(audio)) return 0;  // the holder gives no clip
  // The check above has already turned away empty names and reported unknown ones, so the enum
  // value exists here.
  return HolderSources()[size_t(*AudioClipFromName(audio))]->ClipLength();
}

float AudioManager::GetAudioLength(const std::vector<std::string>& audio) {
  float length = 0;
  // The gap is added after the last clip too: clips of 1 and 2 seconds give 3 plus twice
  // kSoundGap.
  for (const std::string& clip : audio) length += GetAudioLength(clip) + kSoundGap;
  return length;
}

void AudioManager::SetMusicState(bool state) {
  EnsureReferences();
  if (state) {
    // Must be set before PlayMusic, which returns at once while music is off.
    parameters->SetMusic(true);
    platformManager->SetValue("MUSIC", "yes");
    PlayMusic(LoadedSceneMusic());
  } else {
    StopMusic();
    parameters->SetMusic(false);
    platformManager->SetValue("MUSIC", "no");
  }
}

void AudioManager::SetSoundState(bool state) {
  EnsureReferences();
  if (state) {
    parameters->SetSound(true);
    platformManager->SetValue("SOUND", "yes");
  } else {
    StopSound(nullptr);
    parameters->SetSound(false);
    platformManager->SetValue("SOUND", "no");
  }
}

// An empty name quietly gives no clip, but an unknown one is reported as bad data.
std::optional<std::string> AudioManager::GetAudioClipFromId(std::string_view id) {
  if (id.empty()) return std::nullopt;  // a scene without music
  const std::optional<AudioClipEnum> member = AudioClipFromName(id);
  if (!member) FailData("\"" + std::string(id) + "\" is not a sound or music name");
  return GetAudioClipFromHolder(*member);
}

const std::vector<engine::AudioSource*>& AudioManager::HolderSources() {
  EnsureReferences();
  // The source list is gathered again only when the world's structure or the holder object has
  // changed. The added 1 keeps the stored mark above 0 even when the count is 0.
  const std::uint64_t structure = world().StructureChanges() + 1;
  if (holderSourcesStructure != structure || holderSourcesOf != audioClipHolder.Get()) {
    holderSources = audioClipHolder->GetComponents<engine::AudioSource>();
    holderSourcesOf = audioClipHolder.Get();
    holderSourcesStructure = structure;
  }
  return holderSources;
}

std::optional<std::string> AudioManager::GetAudioClipFromHolder(AudioClipEnum audioClip) {
  const std::vector<engine::AudioSource*>& sources = HolderSources();
  const size_t index = size_t(audioClip);
  // A holder source without a clip counts as no clip, so callers skip playing.
  if (index >= sources.size() || sources[index]->Clip().empty()) return std::nullopt;
  return sources[index]->Clip();
}

void AudioManager::PrepareAudioSource(engine::AudioSource& source, const std::string& clip) {
  source.Stop();
  source.SetClip(clip);
}

std::string AudioManager::LoadedSceneMusic() const {
  if (!jsonManager) return "";
  // A menu entry without a music text gives an empty name, which PlayMusic takes as nothing to
  // play.
  return jsonManager->menus[world().SceneName()]["Music"].Text().value_or("");
}

}  // namespace game
