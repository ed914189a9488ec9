/*
 * Checks audio sources at three levels: AudioSource against a backend that records calls, clip
 * lengths read from WAV and Ogg files, and the SDL backend on its dummy driver. Silent WAV files
 * are written to a temporary folder, which Resources then searches. In the fixture a source turns
 * Play, Pause and Stop into backend calls, and tests inspect the latest call and the voice id it
 * carries. The recording backend tells whether a clip has ended from the world's clock, so frames
 * must run for a sound to finish.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/ClipFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

using namespace engine;
using Op = RecordingAudioBackend::Op;

namespace {

// Writes a PCM WAV file of silence: `seconds` long, with an optional chunk
// between "fmt " and "data" as some tools write them.
void WriteWav(const std::filesystem::path& file, double seconds, int rate = 44100, int channels = 1, int bits = 16,
              bool extraChunk = false) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Bytes go out lowest first, as WAV requires, whatever the byte order of the machine.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](std::uint16_t v) { out.put(char(v & 0xff)); out.put(char(v >> 8)); };
  const std::uint32_t blockAlign = std::uint32_t(channels * bits / 8);
  // The length is cut to whole sample frames before it is turned into bytes, so the data never
  // ends inside a frame. Beep: 0.5 * 44100 = 22050 frames of 2 bytes, 44100 bytes.
  const std::uint32_t dataBytes = std::uint32_t(seconds * rate) * blockAlign;
  // 8 bytes of chunk header, 5 of content and 1 of padding, because RIFF chunks start on even
  // offsets.
  const std::uint32_t extraBytes = extraChunk ? 8 + 5 + 1 : 0;  // odd size, padded
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: "WAVE", the "fmt " chunk of 8 + 16, the optional
  // chunk, then the data header and samples. For Beep that is 4 + 24 + 8 + 44100 = 44136.
  u32(4 + 8 + 16 + extraBytes + 8 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(std::uint16_t(channels));
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate) * blockAlign);
  u16(std::uint16_t(blockAlign));
  u16(std::uint16_t(bits));
  if (extraChunk) {
    out.write("LIST", 4);
    // The stored size leaves out the padding byte, so a reader has to round 5 up to 6 to land on
    // "data".
    u32(5);
    out.write("abcde", 5);
    out.put('\0');
  }
  out.write("data", 4);
  u32(dataBytes);
  // 8-bit WAV samples are unsigned with their middle at 128; 16-bit ones are signed, so silence is
  // 0.
  const char silence = bits == 8 ? char(128) : 0;
  for (std::uint32_t i = 0; i < dataBytes; ++i) out.put(silence);
}

// The process id in the folder name keeps test programs running side by side from deleting each
// other's files. The folder lives as long as this object. Beep and Tune are the only clips with a
// file; other names used in the tests have none.
struct TempAssets {
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("nubbo-audio-test-" + std::to_string(::getpid()));
  TempAssets() {
    WriteWav(root / "audio/Beep.wav", 0.5);
    WriteWav(root / "audio/Tune.wav", 2.0);
  }
  ~TempAssets() { std::filesystem::remove_all(root); }
};

struct AudioSourceTest : ::testing::Test {
  // Declared first so that the files exist before Resources is given the folder, and are removed
  // after everything that uses them.
  TempAssets assets;
  Resources resources{{assets.root}};
  RecordingAudioBackend audio{{}, &resources};  // outlives the world: sources stop through it as they go
  VirtualClock clock;  // 1/60 s a frame
  ComponentRegistry registry;
  World world{Services{.clock = &clock, .audio = &audio, .resources = &resources}, ProjectSettings{}, registry};

  void SetUp() override {
    // The recording backend plays nothing, so it needs the world's time to know when a one-shot is
    // over.
    audio.SetClock([this] { return world.time.realtimeSinceStartup; });
    world.Frame();
  }
  // The object is awake from the start and nothing sounds until the test calls Play.
  AudioSource& Make(const std::string& clip, bool loop = false, bool music = false, float volume = 1) {
    GameObject& o = world.CreateObject("Speaker");
    AudioSource& s = o.AddComponent<AudioSource>();
    s.SetClip(clip);
    s.loop = loop;
    s.music = music;
    s.SetVolume(volume);
    return s;
  }
  void RunSeconds(double seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) world.Frame();
  }
  // At least one call must have been recorded, since back() on an empty list is undefined.
  const RecordingAudioBackend::Call& Last() const { return audio.Calls().back(); }
};

}  // namespace

TEST_F(AudioSourceTest, PlayAndStopReachTheBackendWithClipLoopAndVolume) {
  AudioSource& s = Make("NubboSteps", true, false, 0.5f);
  s.Play();
  ASSERT_EQ(Last().op, Op::Play);
  EXPECT_EQ(Last().clip, "NubboSteps");
  EXPECT_TRUE(Last().loop);
  EXPECT_FLOAT_EQ(Last().volume, 0.5f);
  EXPECT_FALSE(Last().music);
  const VoiceId first = Last().voice;
  EXPECT_TRUE(s.IsPlaying());

  s.Play();  // restarts: the old voice is cut off
  // The calls so far are Play, Stop, Play. The guard keeps index 1 valid, and that index shows the
  // old voice was stopped before the new one began.
  ASSERT_GE(audio.Calls().size(), 3u);
  EXPECT_EQ(audio.Calls()[1].op, Op::Stop);
  EXPECT_EQ(audio.Calls()[1].voice, first);
  EXPECT_NE(Last().voice, first);
  EXPECT_FALSE(audio.IsPlaying(first));

  const VoiceId second = Last().voice;
  s.Stop();
  EXPECT_EQ(Last().op, Op::Stop);
  EXPECT_EQ(Last().voice, second);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(audio.PlayingVoiceCount(), 0);
}

// Beep lasts 0.5 s, so it still sounds at 0.4 s and is over at 0.6 s, while the looped copy goes
// on.
TEST_F(AudioSourceTest, OneShotSoundsForItsClipLengthAndPauseHoldsIt) {
  AudioSource& beep = Make("Beep");
  AudioSource& looped = Make("Beep", true);
  AudioSource& unknown = Make("NoFile");  // no WAV to tell its length: plays until stopped
  EXPECT_FLOAT_EQ(beep.ClipLength(), 0.5f);
  // A length of 0 means unknown here, not already finished.
  EXPECT_FLOAT_EQ(unknown.ClipLength(), 0);
  beep.Play();
  looped.Play();
  unknown.Play();
  RunSeconds(0.4);
  EXPECT_TRUE(beep.IsPlaying());
  RunSeconds(0.2);
  EXPECT_FALSE(beep.IsPlaying());
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_TRUE(unknown.IsPlaying());

  beep.Play();
  RunSeconds(0.2);
  beep.Pause();
  EXPECT_FALSE(beep.IsPlaying());
  EXPECT_TRUE(beep.IsPaused());
  // Longer than the whole clip: if paused time counted, the sound could not resume. Afterwards it
  // has sounded for 0.4 s, then for 0.6 s, which is past its end.
  RunSeconds(1);
  beep.Play();  // resumes rather than restarting
  EXPECT_EQ(Last().op, Op::Resume);
  EXPECT_TRUE(beep.IsPlaying());
  RunSeconds(0.2);
  EXPECT_TRUE(beep.IsPlaying());
  RunSeconds(0.2);
  EXPECT_FALSE(beep.IsPlaying());

  audio.RequireClipFiles(true);  // as for a headless run of the game's own data
  EXPECT_THROW(Make("Absent").Play(), DataError);
}

// The source that played last owns the channel. Starting another takes it over, and the former
// owner then reports that it is not playing.
TEST_F(AudioSourceTest, MusicSourcesShareTheOneMusicChannel) {
  AudioSource& menu = Make("MusicMenu", true, true);
  AudioSource& world1 = Make("MusicWorld01", true, true, 0.7f);
  menu.Play();
  EXPECT_EQ(Last().op, Op::PlayMusic);
  EXPECT_TRUE(Last().music);
  EXPECT_TRUE(menu.IsPlaying());

  world1.Play();
  EXPECT_EQ(Last().op, Op::PlayMusic);
  EXPECT_FLOAT_EQ(Last().volume, 0.7f);
  EXPECT_FALSE(menu.IsPlaying());
  EXPECT_TRUE(world1.IsPlaying());
  EXPECT_EQ(audio.MusicClip(), "MusicWorld01");

  // The unchanged call count proves that the former owner sends nothing, so it cannot silence its
  // successor.
  const size_t calls = audio.Calls().size();
  menu.Stop();  // not its music any more: leaves the channel alone
  menu.Pause();
  EXPECT_EQ(audio.Calls().size(), calls);
  EXPECT_TRUE(world1.IsPlaying());

  world1.Pause();
  EXPECT_EQ(Last().op, Op::PauseMusic);
  EXPECT_FALSE(world1.IsPlaying());
  world1.Play();
  EXPECT_EQ(Last().op, Op::ResumeMusic);
  EXPECT_TRUE(world1.IsPlaying());
  world1.Stop();
  EXPECT_EQ(Last().op, Op::StopMusic);
  EXPECT_FALSE(audio.IsMusicPlaying());
  // Resuming is not counted as another play.
  EXPECT_EQ(audio.PlayCount("MusicWorld01"), 1);
}

TEST_F(AudioSourceTest, DestroyedDisabledOrDeactivatedSourceStopsItsSound) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so the world is passed in.
    void (*end)(World&, AudioSource&);
  };
  const Case cases[] = {
      {"destroyed", [](World& w, AudioSource& s) { w.Destroy(s.gameObject()); }},
      {"deactivated", [](World&, AudioSource& s) { s.gameObject().SetActive(false); }},
      {"disabled", [](World&, AudioSource& s) { s.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    // A looping sound cannot run out by itself, so the stop must come from what the case does.
    AudioSource& s = Make("NubboSteps", true);
    s.Play();
    // Taken before the source is ended, as Last() then names the stop and a destroyed source must
    // not be asked.
    const VoiceId voice = Last().voice;
    c.end(world, s);
    EXPECT_EQ(Last().op, Op::Stop) << c.what;
    EXPECT_EQ(Last().voice, voice) << c.what;
    EXPECT_FALSE(audio.IsPlaying(voice)) << c.what;
  }
  AudioSource& music = Make("MusicMenu", true, true);
  music.Play();
  world.Destroy(music.gameObject());
  // A music source gives up the shared channel in the same way, through StopMusic and not a voice
  // stop.
  EXPECT_EQ(Last().op, Op::StopMusic);
  EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceTakesPart) {
  GameObject& o = world.CreateDormantObject("Ambience");
  AudioSource& s = o.AddComponent<AudioSource>();
  s.SetClip("Wind");
  s.playOnAwake = true;
  // A dormant object does not take part yet, so setting the flag plays nothing.
  EXPECT_TRUE(audio.Calls().empty());
  world.WakeTree(o);
  EXPECT_EQ(audio.PlayCount("Wind"), 1);
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(audio.PlayCount("Wind"), 2);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, SettingAnotherClipStopsTheSound) {
  AudioSource& s = Make("NubboSteps", true);
  s.Play();
  s.SetClip("NubboSteps");  // same clip: carries on
  EXPECT_TRUE(s.IsPlaying());
  // Changing the clip ends the sound but does not start the new one; that takes another Play,
  // which also carries the new volume.
  s.SetClip("NubboSlide");
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.Clip(), "NubboSlide");
  s.SetVolume(0.25f);
  s.Play();
  EXPECT_EQ(Last().clip, "NubboSlide");
  EXPECT_FLOAT_EQ(Last().volume, 0.25f);
}

TEST(AudioSourceSilentTest, WithoutABackendEveryOperationDoesNothing) {
  VirtualClock clock;
  ComponentRegistry registry;
  // No audio service is given, so the source has no backend to call. Play then leaves it not
  // playing, and the clip length is 0.
  World world{Services{.clock = &clock}, ProjectSettings{}, registry};
  AudioSource& s = world.CreateObject("Speaker").AddComponent<AudioSource>();
  s.SetClip("NubboJump");
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  s.Pause();
  s.UnPause();
  s.SetVolume(0.5f);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.ClipLength(), 0);
}

TEST(ClipFileTest, ReadsTheDurationFromTheHeader) {
  TempAssets assets;
  struct Case {
    const char* name;
    double seconds;
    int rate, channels, bits;
    bool extraChunk;
  };
  // The first case holds 11025 frames of 2 bytes, 22050 bytes at 88200 a second, which is 0.25 s.
  // The others vary channels, sample size and rate, and the last puts an odd-sized chunk before
  // the data.
  const Case cases[] = {
      {"mono16.wav", 0.25, 44100, 1, 16, false},
      {"stereo8.wav", 2, 22050, 2, 8, false},
      {"withList.wav", 1, 44100, 2, 16, true},
  };
  for (const Case& c : cases) {
    const auto file = assets.root / c.name;
    WriteWav(file, c.seconds, c.rate, c.channels, c.bits, c.extraChunk);
    EXPECT_NEAR(ClipFile::Duration(file), c.seconds, 1e-4) << c.name;
  }
  const auto bad = assets.root / "bad.wav";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // Duration opens the file.
  std::ofstream(bad) << "RIFF....WAVX";
  EXPECT_THROW(ClipFile::Duration(bad), DataError);
  const auto badOgg = assets.root / "bad.ogg";
  std::ofstream(badOgg) << "OggS and then nothing a Vorbis stream has";
  EXPECT_THROW(ClipFile::Duration(badOgg), DataError);
  EXPECT_THROW(ClipFile::Duration(assets.root / "none.wav"), DataError);
}

// SDL's dummy driver stands in for a sound card while it lives, so these run on any machine.
struct DummyAudioDriver {
  // The members below are initialised before this body runs, so they hold the environment as it
  // was before the change.
  DummyAudioDriver() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
  ~DummyAudioDriver() {
    if (had) ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
  }
  // A second copy would restore the environment twice, perhaps while the first is still in use.
  DummyAudioDriver(const DummyAudioDriver&) = delete;
  DummyAudioDriver& operator=(const DummyAudioDriver&) = delete;
  // Kept apart from the text because a variable that is unset must be removed again, not set to an
  // empty string. It comes before `previous`, whose initialiser reads it.
  const bool had = std::getenv("SDL_AUDIODRIVER") != nullptr;
  const std::string previous = had ? std::getenv("SDL_AUDIODRIVER") : "";
};

TEST(SdlAudioBackendTest, PlaysClipsFromTheResourcesAndRejectsMissingOnes) {
  TempAssets assets;
  Resources resources({assets.root});
  // In place before the backend opens its device, and restored only after the backend is gone.
  const DummyAudioDriver driver;
  {
    SdlAudioBackend audio(resources);
    // Missing clips are refused before the silent case is told apart, so the error does not depend
    // on a working device.
    EXPECT_THROW(audio.Play("Missing", false, 1), DataError);
    EXPECT_THROW(audio.PlayMusic("Missing", true, 1), DataError);
    EXPECT_NEAR(audio.ClipLength("Beep"), 0.5f, 1e-4f);
    const VoiceId voice = audio.Play("Beep", true, 0.5f);
    const VoiceId music = audio.PlayMusic("Tune", true, 0.5f);
    // When no device opens, the backend hands out no voices but still reads clip lengths.
    if (audio.IsSilent()) {
      EXPECT_EQ(voice, kNoVoice);
      EXPECT_FALSE(audio.IsMusicPlaying());
    } else {
      ASSERT_NE(voice, kNoVoice);
      EXPECT_TRUE(audio.IsPlaying(voice));
      audio.Pause(voice);
      EXPECT_FALSE(audio.IsPlaying(voice));
      audio.Resume(voice);
      EXPECT_TRUE(audio.IsPlaying(voice));
      audio.Stop(voice);
      EXPECT_FALSE(audio.IsPlaying(voice));
      const VoiceId next = audio.Play("Beep", false, 1);
      EXPECT_NE(next, voice);
      EXPECT_FALSE(audio.IsPlaying(voice));  // an old id never names the new sound
      // Pausing and stopping the sound voice left the music untouched.
      EXPECT_EQ(audio.CurrentMusic(), music);
      EXPECT_TRUE(audio.IsMusicPlaying());
      audio.PauseMusic();
      EXPECT_FALSE(audio.IsMusicPlaying());
      audio.StopMusic();
      EXPECT_EQ(audio.CurrentMusic(), kNoVoice);
    }
  }
}

// The player's levels are the mixer's: the master volume of the sound
// channels, and the music's volume times its level, whenever either changes.
TEST(SdlAudioBackendTest, ThePlayersLevelsReachTheMixer) {
  TempAssets assets;
  Resources resources({assets.root});
  const DummyAudioDriver driver;
  {
    SdlAudioBackend audio(resources);
    ASSERT_FALSE(audio.IsSilent()) << "the dummy driver opens";
    constexpr int kMax = 128;  // the mixer's full volume
    audio.SetSoundLevel(0.25f);
    EXPECT_EQ(audio.MixerMasterVolume(), kMax / 4);
    audio.PlayMusic("Tune", true, 0.5f);
    EXPECT_EQ(audio.MixerMusicVolume(), kMax / 2);
    audio.SetMusicLevel(0.5f);
    // Volume times level: 0.5 * 0.5 * 128 = 32. Raising the volume to 1 then gives 1 * 0.5 * 128 =
    // 64, and starting the tune again at 1 gives 64 too, so the level outlasts a new play.
    EXPECT_EQ(audio.MixerMusicVolume(), kMax / 4);
    audio.SetMusicVolume(1);  // the music's own volume keeps the level
    EXPECT_EQ(audio.MixerMusicVolume(), kMax / 2);
    audio.PlayMusic("Tune", true, 1);
    EXPECT_EQ(audio.MixerMusicVolume(), kMax / 2);
    audio.SetSoundLevel(2);  // out of range: full
    EXPECT_FLOAT_EQ(audio.SoundLevel(), 1);
    EXPECT_EQ(audio.MixerMasterVolume(), kMax);
  }
}
