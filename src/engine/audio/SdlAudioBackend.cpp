/*
 * Plays clips through SDL_mixer: effects as fully loaded chunks on a fixed set of channels, music
 * on the library's separate music stream. State holds the loaded clips, the voice id last given to
 * each channel and the pause flags; the public methods turn a voice into a channel through
 * State::Channel before touching the mixer. If the audio system or device does not start, the
 * backend stays usable but silent: open remains false, no ids are handed out and mixer calls are
 * skipped. The constructor and destructor open and close things in mirrored order.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/audio/ClipFile.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;    // Hz
constexpr int kOutputChannels = 2;   // stereo
constexpr int kChunkSamples = 1024;  // samples per mixing buffer: about 23 ms of latency

// Maps 0..1 onto the mixer's whole-number scale, where MIX_MAX_VOLUME is 128. Adding 0.5 rounds to
// the nearest step: 0.7 gives 89.6, which becomes 90.
int MixerVolume(float volume) { return int(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME) + 0.5f); }

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

}  // namespace

struct SdlAudioBackend::State {
  explicit State(const Resources& r) : resources(r) {}

  // A reference, so the resources must outlive the backend.
  const Resources& resources;
  bool subsystem = false;
  bool open = false;
  // Loaded clips stay until the destructor clears the maps, so the raw pointers handed out by
  // Chunk and Music remain valid while sounds play from them.
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> chunks;
  std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>, std::less<>> music;
  std::map<std::string, float, std::less<>> lengths;
  // Indexed by channel. An entry is not cleared when its sound ends by itself, so an id found here
  // may belong to a finished sound.
  std::vector<VoiceId> channelVoice = std::vector<VoiceId>(size_t(kVoiceChannels), kNoVoice);
  // Kept here rather than asked of SDL_mixer, which takes a pause made in the
  // first millisecond after start-up for no pause.
  std::vector<bool> channelPaused = std::vector<bool>(size_t(kVoiceChannels), false);
  bool musicPaused = false;
  VoiceId nextId = 1;
  VoiceId currentMusic = kNoVoice;
  float musicVolume = 1;  // the music's own volume, before the level
  float soundLevel = 1, musicLevel = 1;

  std::filesystem::path File(const std::string& clip) const {
    auto file = ClipFile::Find(resources, clip);
    if (!file) throw DataError(ClipFile::Expected(clip), "", "missing sound \"" + clip + "\"");
    return *file;
  }
  Mix_Chunk* Chunk(const std::string& clip) {
    if (auto it = chunks.find(clip); it != chunks.end()) return it->second.get();
    // The file is looked up before the device is checked, so a missing clip is reported even when
    // sound is off.
    const auto file = File(clip);
    if (!open) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) throw DataError(file.string(), "", std::string("unreadable sound: ") + Mix_GetError());
    return chunks.emplace(clip, chunk).first->second.get();
  }
  Mix_Music* Music(const std::string& clip) {
    if (auto it = music.find(clip); it != music.end()) return it->second.get();
    const auto file = File(clip);
    if (!open) return nullptr;
    Mix_Music* m = Mix_LoadMUS(file.string().c_str());
    if (!m) throw DataError(file.string(), "", std::string("unreadable music: ") + Mix_GetError());
    return music.emplace(clip, m).first->second.get();
  }
  // The channel a voice still holds, or -1 when it ended or was replaced.
  int Channel(VoiceId voice) const {
    // Unused channels hold kNoVoice, so searching for it would find one of them.
    if (voice == kNoVoice) return -1;
    auto it = std::find(channelVoice.begin(), channelVoice.end(), voice);
    if (it == channelVoice.end()) return -1;
    const int channel = int(it - channelVoice.begin());
    // The mixer counts a paused channel as playing, so a paused voice keeps its channel and can be
    // resumed.
    return Mix_Playing(channel) ? channel : -1;
  }
};

SdlAudioBackend::SdlAudioBackend(const Resources& resources) : state_(std::make_unique<State>(resources)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Not an exception: the game goes on without sound.
    Log::Error(std::string("Sound is off: the audio system did not start: ") + SDL_GetError());
    return;
  }
  state_->subsystem = true;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) != 0) {
    Log::Error(std::string("Sound is off: the audio device did not open: ") + Mix_GetError());
    return;
  }
  // Set only once the device is open, since the other methods rely on it before calling the mixer.
  state_->open = true;
  Mix_AllocateChannels(kVoiceChannels);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (state_->open) {
    // Channel -1 means all of them; nothing may still be playing from the clips freed below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  // Clips go before the device they were converted for.
  state_->chunks.clear();
  state_->music.clear();
  if (state_->open) Mix_CloseAudio();
  if (state_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::IsSilent() const { return !state_->open; }

void SdlAudioBackend::Prepare(const std::string& clip) { state_->Chunk(clip); }

float SdlAudioBackend::ClipLength(const std::string& clip) {
  if (auto it = state_->lengths.find(clip); it != state_->lengths.end()) return it->second;
  // Read from the file's headers, so lengths are known even without a device.
  const float length = ClipFile::Duration(state_->File(clip));
  state_->lengths.emplace(clip, length);
  return length;
}

VoiceId SdlAudioBackend::Play(const std::string& clip, bool loop, float volume) {
  Mix_Chunk* chunk = state_->Chunk(clip);
  if (!chunk) return kNoVoice;
  // A free channel first, so its volume is set before the sound starts.
  int channel = -1;
  // Takes the lowest free channel. Paused ones count as busy, so a paused sound is never
  // overwritten.
  for (int c = 0; c < kVoiceChannels && channel < 0; ++c)
    if (!Mix_Playing(c)) channel = c;
  if (channel < 0) return kNoVoice;  // every voice busy: this sound is dropped
  Mix_Volume(channel, MixerVolume(volume));
  // For channels the number counts repeats after the first play: 0 plays once, -1 loops forever.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
  const VoiceId id = state_->nextId++;
  // Overwriting the entry is what makes the channel's former voice refer to nothing from now on.
  state_->channelVoice[size_t(channel)] = id;
  state_->channelPaused[size_t(channel)] = false;
  return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int channel = state_->Channel(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  // Forgets the voice at once, so a later call with its id finds no channel.
  state_->channelVoice[size_t(channel)] = kNoVoice;
  state_->channelPaused[size_t(channel)] = false;
}

void SdlAudioBackend::Pause(VoiceId voice) {
  if (const int channel = state_->Channel(voice); channel >= 0) {
    Mix_Pause(channel);
    state_->channelPaused[size_t(channel)] = true;
  }
}

void SdlAudioBackend::Resume(VoiceId voice) {
  if (const int channel = state_->Channel(voice); channel >= 0) {
    Mix_Resume(channel);
    state_->channelPaused[size_t(channel)] = false;
  }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = state_->Channel(voice);
  // The channel alone is not enough, because a paused one still counts as playing in the mixer.
  return channel >= 0 && !state_->channelPaused[size_t(channel)];
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (const int channel = state_->Channel(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

VoiceId SdlAudioBackend::PlayMusic(const std::string& clip, bool loop, float volume) {
  // Loaded before the old music is halted, so a clip that fails to load leaves the current piece
  // playing.
  Mix_Music* music = state_->Music(clip);
  if (!music) return kNoVoice;
  Mix_HaltMusic();  // a fade in progress would make PlayMusic wait
  // Kept without the level, so SetMusicLevel can work out the product anew. A volume of 0.5 at
  // level 0.5 reaches the mixer as 0.25, or 32 of 128.
  state_->musicVolume = volume;
  Mix_VolumeMusic(MixerVolume(volume * state_->musicLevel));
  // SDL_mixer counts plays: -1 forever, 1 once.
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    // The previous piece is already halted, so its id must not stay current.
    state_->currentMusic = kNoVoice;
    return kNoVoice;
  }
  state_->musicPaused = false;
  state_->currentMusic = state_->nextId++;
  return state_->currentMusic;
}

void SdlAudioBackend::StopMusic() {
  if (state_->open) Mix_HaltMusic();
  state_->currentMusic = kNoVoice;
  state_->musicPaused = false;
}

void SdlAudioBackend::PauseMusic() {
  // With nothing playing the flag must stay false, as there would be no music for it to describe.
  if (!state_->open || !Mix_PlayingMusic()) return;
  Mix_PauseMusic();
  state_->musicPaused = true;
}

void SdlAudioBackend::ResumeMusic() {
  if (!state_->open) return;
  Mix_ResumeMusic();
  state_->musicPaused = false;
}

bool SdlAudioBackend::IsMusicPlaying() const {
  // The mixer reports paused music as playing, hence the separate flag.
  return state_->open && state_->currentMusic != kNoVoice && Mix_PlayingMusic() && !state_->musicPaused;
}

void SdlAudioBackend::SetMusicVolume(float volume) {
  state_->musicVolume = volume;
  if (state_->open) Mix_VolumeMusic(MixerVolume(volume * state_->musicLevel));
}

void SdlAudioBackend::SetSoundLevel(float level) {
  state_->soundLevel = std::clamp(level, 0.0f, 1.0f);
  // The mixer's master volume scales every channel, playing or not.
  if (state_->open) Mix_MasterVolume(MixerVolume(state_->soundLevel));
}

void SdlAudioBackend::SetMusicLevel(float level) {
  state_->musicLevel = std::clamp(level, 0.0f, 1.0f);
  // The music has no master volume here, so its own volume is multiplied by the new level and set
  // again.
  if (state_->open) Mix_VolumeMusic(MixerVolume(state_->musicVolume * state_->musicLevel));
}

float SdlAudioBackend::SoundLevel() const { return state_->soundLevel; }
// Passing -1 asks for the mixer's value without changing it; a result of -1 from here means there
// is no open device.
int SdlAudioBackend::MixerMasterVolume() const { return state_->open ? Mix_MasterVolume(-1) : -1; }
int SdlAudioBackend::MixerMusicVolume() const { return state_->open ? Mix_VolumeMusic(-1) : -1; }
float SdlAudioBackend::MusicLevel() const { return state_->musicLevel; }

VoiceId SdlAudioBackend::CurrentMusic() const { return state_->currentMusic; }

}  // namespace engine
