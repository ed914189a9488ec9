/*
 * Stands in for a sound device by bookkeeping alone: each operation that acts on sound is logged
 * with the clock's time, and small Voice records say what would be heard. Nothing runs in the
 * background; whether a sound has ended is worked out in Sounding from its start time, its length
 * and the clock whenever someone asks. Effects live in voices_ and music in music_, both drawing
 * ids from the same counter. Clip lengths come from the sound files and are cached by name.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/CallLog.h"

#include <algorithm>

#include "engine/audio/ClipFile.h"
#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(std::function<double()> now, const Resources* resources)
    : now_(std::move(now)), resources_(resources) {}

// lengths_, resources_ and requireFiles_ stay as they were. Ids count from 1 again, so handles
// from before the restart must be dropped: an old one could name a new voice.
void RecordingAudioBackend::Restart(std::function<double()> now) {
  now_ = std::move(now);
  soundLevel_ = musicLevel_ = 1;
  calls_.clear();
  voices_.clear();
  music_ = {};
  nextId_ = 1;
}

std::string_view RecordingAudioBackend::OpName(Op op) {
  // With no default case, compilers that check enum switches can report an Op that has no name
  // here.
  switch (op) {
    case Op::Prepare: return "Prepare";
    case Op::Play: return "Play";
    case Op::Stop: return "Stop";
    case Op::Pause: return "Pause";
    case Op::Resume: return "Resume";
    case Op::SetVolume: return "SetVolume";
    case Op::PlayMusic: return "PlayMusic";
    case Op::StopMusic: return "StopMusic";
    case Op::PauseMusic: return "PauseMusic";
    case Op::ResumeMusic: return "ResumeMusic";
    case Op::SetMusicVolume: return "SetMusicVolume";
    case Op::SetSoundLevel: return "SetSoundLevel";
    case Op::SetMusicLevel: return "SetMusicLevel";
  }
  return "?";
}

// The time is stamped here, so callers leave it out of the Call they build.
void RecordingAudioBackend::Record(Call call) {
  call.time = Now();
  AppendToCallLog(calls_, std::move(call));
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.op == Op::Play || c.op == Op::PlayMusic) out.push_back(c.clip);
  return out;
}

int RecordingAudioBackend::PlayCount(std::string_view clip) const {
  return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return (c.op == Op::Play || c.op == Op::PlayMusic) && c.clip == clip;
  }));
}

// Ended voices stay in voices_ until the next Play, so the map's size would count too many. Paused
// voices and music are not counted.
int RecordingAudioBackend::PlayingVoiceCount() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [&](const auto& v) { return Sounding(v.second); }));
}

bool RecordingAudioBackend::Sounding(const Voice& v) const {
  if (v.id == kNoVoice || v.paused) return false;
  // A sound of 2 seconds started at 10 is heard at 11.5 and has ended at 12. Looping sounds and
  // those of unknown length never end by the clock.
  return v.loop || v.length <= 0 || Now() - v.startTime < double(v.length);
}

// The pointer stays good while other voices come and go, but not once this voice is erased.
RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

void RecordingAudioBackend::Prepare(const std::string& clip) {
  // Looked up first for its error: when files are required, a missing one throws before the call
  // is recorded.
  ClipLength(clip);
  Record({.op = Op::Prepare, .clip = clip});
}

float RecordingAudioBackend::ClipLength(const std::string& clip) {
  if (auto it = lengths_.find(clip); it != lengths_.end()) return it->second;
  float length = 0;
  if (resources_) {
    if (auto file = ClipFile::Find(*resources_, clip)) length = ClipFile::Duration(*file);
    else if (requireFiles_) throw DataError(ClipFile::Expected(clip), "", "missing sound \"" + clip + "\"");
  }
  // A length of 0 is cached as well, so a name once accepted without a file is not checked again
  // if files are required later. A lookup that throws caches nothing.
  lengths_.emplace(clip, length);
  return length;
}

VoiceId RecordingAudioBackend::Play(const std::string& clip, bool loop, float volume) {
  // Voices that ended are forgotten; their ids stay dead.
  std::erase_if(voices_, [&](const auto& v) { return !v.second.paused && !Sounding(v.second); });
  Voice v{
      .id = nextId_++, .clip = clip, .loop = loop, .volume = volume, .length = ClipLength(clip), .startTime = Now()};
  voices_.emplace(v.id, v);
  Record({.op = Op::Play, .clip = clip, .voice = v.id, .loop = loop, .volume = volume});
  return v.id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  Voice* v = Find(voice);
  // Recorded before the erase, which would take the clip name with it. A call on an ended or
  // unknown voice is logged too, though it changes nothing.
  Record({.op = Op::Stop, .clip = v ? v->clip : "", .voice = voice});
  if (v) voices_.erase(voice);
}

void RecordingAudioBackend::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  Record({.op = Op::Pause, .clip = v ? v->clip : "", .voice = voice});
  // Only a sounding voice can be paused. An ended one marked as paused would escape the clean-up
  // in Play.
  if (v && !v->paused && Sounding(*v)) {
    v->paused = true;
    v->pausedAt = Now();
  }
}

void RecordingAudioBackend::Resume(VoiceId voice) {
  Voice* v = Find(voice);
  Record({.op = Op::Resume, .clip = v ? v->clip : "", .voice = voice});
  if (v && v->paused) {
    v->paused = false;
    // Moves the start by the length of the pause: started at 10, paused at 11 and resumed at 15,
    // the sound now counts as started at 14, with 1 second played.
    v->startTime += Now() - v->pausedAt;
  }
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Sounding(it->second);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  Record({.op = Op::SetVolume, .clip = v ? v->clip : "", .voice = voice, .volume = volume});
  if (v) v->volume = volume;
}

VoiceId RecordingAudioBackend::PlayMusic(const std::string& clip, bool loop, float volume) {
  // The new record is complete before it replaces the old, so a missing file that throws leaves
  // the current music in place.
  music_ = Voice{
      .id = nextId_++, .clip = clip, .loop = loop, .volume = volume, .length = ClipLength(clip), .startTime = Now()};
  Record({.op = Op::PlayMusic, .clip = clip, .voice = music_.id, .loop = loop, .volume = volume, .music = true});
  return music_.id;
}

void RecordingAudioBackend::StopMusic() {
  Record({.op = Op::StopMusic, .clip = music_.clip, .voice = music_.id, .music = true});
  // Dropping the record also resets the id, so CurrentMusic gives kNoVoice and the former owner
  // sees that its music is gone.
  music_ = Voice{};
}

void RecordingAudioBackend::PauseMusic() {
  Record({.op = Op::PauseMusic, .clip = music_.clip, .voice = music_.id, .music = true});
  if (!music_.paused && Sounding(music_)) {
    music_.paused = true;
    music_.pausedAt = Now();
  }
}

void RecordingAudioBackend::ResumeMusic() {
  Record({.op = Op::ResumeMusic, .clip = music_.clip, .voice = music_.id, .music = true});
  if (music_.paused) {
    music_.paused = false;
    music_.startTime += Now() - music_.pausedAt;
  }
}

bool RecordingAudioBackend::IsMusicPlaying() const { return Sounding(music_); }

void RecordingAudioBackend::SetMusicVolume(float volume) {
  Record({.op = Op::SetMusicVolume, .clip = music_.clip, .voice = music_.id, .volume = volume, .music = true});
  music_.volume = volume;
}

void RecordingAudioBackend::SetSoundLevel(float level) {
  // The level is kept as given and not multiplied into the voices, whose recorded volumes remain
  // the callers' own.
  soundLevel_ = level;
  Record({.op = Op::SetSoundLevel, .clip = "", .voice = kNoVoice, .loop = false, .volume = level});
}

void RecordingAudioBackend::SetMusicLevel(float level) {
  musicLevel_ = level;
  Record({.op = Op::SetMusicLevel, .clip = music_.clip, .voice = music_.id, .loop = false, .volume = level, .music = true});
}

}  // namespace engine
