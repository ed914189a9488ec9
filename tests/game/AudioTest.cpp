/*
 * Checks the sound queue, one-shot sounds, music control and the components that start music or
 * sounds, by reading the calls that a recording backend has collected. The fixture writes short
 * sound files of known length, so that start times can be worked out. A test first calls StartMenu
 * or StartLevel to get a running world, then calls the audio manager and steps frames to let time
 * pass. Music calls, one-shots and switching sound off act at once, while queued sounds need
 * frames to advance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/AudioAttachment.h"
#include "game/audio/MusicPlayer.h"
#include "LevelTestWorld.h"

using namespace gametest;
using Op = engine::RecordingAudioBackend::Op;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// At 60 frames a second Key lasts 7.5 frames, so it ends between two frames and the sound after it
// has to wait for the next one.
constexpr float kKeyLength = 0.125f;    // seconds
constexpr float kSwitchLength = 0.05f;  // seconds

// Finds the first play of a clip in call order, or null if there was none. The tests read the
// result without a null check, so they first assert that the clip was played. The pointer leads
// into the backend's list of calls: read it before more calls are made or the list is cleared.
const engine::RecordingAudioBackend::Call* FindPlay(const engine::RecordingAudioBackend& audio, const std::string& clip) {
  for (const auto& call : audio.Calls())
    if (call.op == Op::Play && call.clip == clip) return &call;
  return nullptr;
}

int CountOps(const engine::RecordingAudioBackend& audio, Op op) {
  int n = 0;
  for (const auto& call : audio.Calls()) n += call.op == op;
  return n;
}

// A level test world with sound files of known length and an audio source that is separate from
// the managers' own.
struct AudioWorld : LevelTestWorld {
  engine::AudioSource* ownSource = nullptr;

  AudioWorld() {
    WriteWav(assets / "audio/Key.wav", kKeyLength);
    WriteWav(assets / "audio/Switch.wav", kSwitchLength);
    WriteWav(assets / "audio/Candy.wav", 0.2f);
  }

  // Loads the scene before the managers are added, then runs one frame so that everything has
  // started. The calls are cleared last, so a test's counts begin at zero whatever the start-up
  // played.
  void StartMenu(const std::string& scene = "MainMenu") {
    world.LoadSceneNow(scene);
    AddManagers();
    engine::GameObject& o = Dormant("Lamp");
    ownSource = &o.AddComponent<engine::AudioSource>();
    world.WakeTree(o);
    world.Frame();
    audio.ClearCalls();
  }
};

}  // namespace

TEST_F(AudioWorld, QueuePlaysEachSoundOnTheFirstSilentFrameThenResets) {
  StartMenu();
  audioManager->PlaySound(std::vector<std::string>{"Key", "Switch"});
  // The call only fills the queue: the position is -1 until a frame moves it to the first entry.
  EXPECT_EQ(audioManager->SoundPosition(), -1);
  world.Frame();
  ASSERT_THAT(audio.PlayedClips(), ElementsAre("Key"));
  const double keyStart = FindPlay(audio, "Key")->time;
  EXPECT_EQ(keyStart, world.time.time);  // at once, the main source being silent

  Frames(30);
  ASSERT_THAT(audio.PlayedClips(), ElementsAre("Key", "Switch"));
  const double switchStart = FindPlay(audio, "Switch")->time;
  // Switch must wait for Key's end but come within one frame of it. Key ends at 0.125 s, between
  // frames 7 and 8, so Switch is due about 0.133 s after Key's start, below the limit of about
  // 0.142 s. The 1e-6 allows for rounding.
  EXPECT_GE(switchStart, keyStart + kKeyLength - 1e-6);
  EXPECT_LT(switchStart, keyStart + kKeyLength + 1.0 / 60.0);
  EXPECT_TRUE(audioManager->SoundQueue().empty());
  // A finished queue rests at 0, not at the -1 of a newly filled one.
  EXPECT_EQ(audioManager->SoundPosition(), 0);
}

// The first half plays Candy on the lamp's source, so the queue goes on undisturbed on the shared
// one. The second half passes no source: Candy takes the shared source and the queue is emptied at
// once, before any frame, so Switch is never heard.
TEST_F(AudioWorld, OneShotWithoutASourceCancelsTheQueueAndOneWithASourceDoesNot) {
  StartMenu();
  audioManager->PlaySound(std::vector<std::string>{"Key", "Switch"});
  world.Frame();
  audioManager->PlaySound("Candy", ownSource, true);
  Frames(30);
  EXPECT_THAT(audio.PlayedClips(), ElementsAre("Key", "Candy", "Switch"));

  audio.ClearCalls();
  audioManager->PlaySound(std::vector<std::string>{"Key", "Switch"});
  world.Frame();
  audioManager->PlaySound("Candy", nullptr, true);
  EXPECT_TRUE(audioManager->SoundQueue().empty());
  Frames(30);
  EXPECT_THAT(audio.PlayedClips(), ElementsAre("Key", "Candy"));
  EXPECT_GE(CountOps(audio, Op::Stop), 1);  // Candy cut Key off on the shared source
}

// With sound off the queue still advances, one entry a frame since nothing is playing: from -1 to
// 0, 1 and 2 in three frames. The fourth frame finds no further entry and empties it.
TEST_F(AudioWorld, QueueRunsOutSilentlyWhenSoundGoesOff) {
  StartMenu();
  audioManager->PlaySound(std::vector<std::string>{"Key", "Switch", "Candy"});
  parameters->SetSound(false);
  Frames(3);
  EXPECT_EQ(audioManager->SoundPosition(), 2);
  EXPECT_TRUE(audio.PlayedClips().empty());
  world.Frame();
  EXPECT_TRUE(audioManager->SoundQueue().empty());

  // Requests made while sound is already off, queued or one-shot, must not be heard either, and
  // must leave no queue behind.
  audioManager->PlaySound(std::vector<std::string>{"Key"});
  audioManager->PlaySound("Key", nullptr, true);
  world.Frame();
  EXPECT_TRUE(audio.PlayedClips().empty());
  EXPECT_TRUE(audioManager->SoundQueue().empty());
}

TEST_F(AudioWorld, QueueLengthCountsHalfASecondPerEntry) {
  StartMenu();
  EXPECT_FLOAT_EQ(audioManager->GetAudioLength("Key"), kKeyLength);
  // A list adds half a second for each entry: 0.125 + 0.05 + 2 × 0.5 = 1.175 s. A single name
  // gives the bare clip length.
  EXPECT_FLOAT_EQ(audioManager->GetAudioLength(std::vector<std::string>{"Key", "Switch"}),
                  kKeyLength + kSwitchLength + 1.0f);
}

TEST_F(AudioWorld, SameMusicGoesOnWithoutARestart) {
  StartMenu();
  audioManager->PlayMusic("MusicMenu");
  audioManager->PlayMusic("MusicMenu");
  EXPECT_EQ(audio.PlayCount("MusicMenu"), 1);
  EXPECT_EQ(CountOps(audio, Op::StopMusic), 0);

  audioManager->PauseMusic();
  audioManager->PlayMusic("MusicMenu");  // loaded but paused: resumed
  EXPECT_EQ(audio.PlayCount("MusicMenu"), 1);
  EXPECT_EQ(CountOps(audio, Op::ResumeMusic), 1);
  EXPECT_TRUE(audio.IsMusicPlaying());

  audioManager->StopMusic();
  audioManager->PlayMusic("MusicMenu");  // loaded but stopped: played again
  EXPECT_EQ(audio.PlayCount("MusicMenu"), 2);

  audioManager->PlayMusic("MusicWorld01");
  // The backend and the music source component each hold a clip name, and both must follow the
  // change.
  EXPECT_EQ(audio.MusicClip(), "MusicWorld01");
  EXPECT_EQ(musicSource->Clip(), "MusicWorld01");
}

// SetMusic(false) only changes the setting, so the track plays on. While it is off PauseMusic and
// PlayMusic do nothing, which is why MusicMenu is still the playing clip; StopMusic works
// regardless.
TEST_F(AudioWorld, MusicSwitchOffSilencesMusicCallsButNotStop) {
  StartMenu();
  audioManager->PlayMusic("MusicMenu");
  parameters->SetMusic(false);
  audioManager->PauseMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());
  audioManager->PlayMusic("MusicWorld02");
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");
  audioManager->StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
}

// Unlike the plain setters on the parameters, SetMusicState and SetSoundState also write the
// choice to the store and act on what is playing.
TEST_F(AudioWorld, MusicAndSoundStatesPersistThePlayersChoice) {
  StartMenu("MainMenu");
  audioManager->SetMusicState(false);
  EXPECT_EQ(store.Get("MUSIC"), "no");
  EXPECT_FALSE(parameters->GetMusic());
  audioManager->SetMusicState(true);
  EXPECT_EQ(store.Get("MUSIC"), "yes");
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");  // the scene's music from the menus table
  EXPECT_TRUE(audio.IsMusicPlaying());

  audioManager->PlaySound(std::vector<std::string>{"Key", "Switch"});
  world.Frame();
  // Takes effect inside the call: the source is silent and the queue empty with no frame in
  // between.
  audioManager->SetSoundState(false);
  EXPECT_EQ(store.Get("SOUND"), "no");
  EXPECT_FALSE(soundSource->IsPlaying());
  EXPECT_TRUE(audioManager->SoundQueue().empty());
  audioManager->SetSoundState(true);
  EXPECT_EQ(store.Get("SOUND"), "yes");
  EXPECT_TRUE(parameters->GetSound());
}

TEST_F(AudioWorld, SceneWithoutMusicPlaysNone) {
  StartMenu("Splash");
  audioManager->SetMusicState(true);
  EXPECT_EQ(audio.MusicClip(), "");
}

// Clip names are matched with their case, so "musicMenu" is not MusicMenu. The error quotes the
// name as it was given.
TEST_F(AudioWorld, UnknownClipNameIsBadData) {
  StartMenu();
  EXPECT_THAT(DataErrorOf([&] { audioManager->PlaySound("Jump", nullptr, true); }), HasSubstr("\"Jump\""));
  EXPECT_THAT(DataErrorOf([&] { audioManager->PlayMusic("musicMenu"); }), HasSubstr("\"musicMenu\""));
}

TEST(MusicPlayerTest, MusicByLevelAndByScene) {
  // The cases sit at the edges of the worlds. A world has 15 levels and ends with a boss level, at
  // 15, 30 and 45; the fourth is shorter and ends at 50. The boss tracks alternate between 01 and
  // 02. Levels outside 1 to 50 have no music.
  const struct {
    int level;
    const char* music;
  } levels[] = {{0, ""},          {1, "MusicWorld01"},  {14, "MusicWorld01"}, {15, "MusicBoss01"},
                {16, "MusicWorld02"}, {30, "MusicBoss02"}, {31, "MusicWorld03"}, {45, "MusicBoss01"},
                {46, "MusicWorld04"}, {49, "MusicWorld04"}, {50, "MusicBoss02"},  {51, ""}};
  for (const auto& c : levels) EXPECT_EQ(game::MusicPlayer::LevelMusic(c.level), c.music) << c.level;
  EXPECT_EQ(game::MusicPlayer::SceneMusic("Splash"), "MusicIntro");
  EXPECT_EQ(game::MusicPlayer::SceneMusic("About"), "MusicMenu");
  EXPECT_EQ(game::MusicPlayer::SceneMusic("Ending"), "MusicEnding");
}

TEST_F(AudioWorld, MusicPlayerStartsTheSceneOrLevelMusic) {
  StartMenu("LevelSelect");
  engine::GameObject& menu = Dormant("Music");
  menu.AddComponent<game::MusicPlayer>();
  world.WakeTree(menu);
  world.Frame();
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");

  parameters->levelId = 45;
  engine::GameObject& level = Dormant("LevelMusic");
  // The flag makes the component choose by levelId instead of by scene: the scene is still
  // LevelSelect, but level 45 gives the boss track.
  level.AddComponent<game::MusicPlayer>().player = true;
  world.WakeTree(level);
  world.Frame();
  EXPECT_EQ(audio.MusicClip(), "MusicBoss01");
}

TEST_F(AudioWorld, AttachmentIsSilentInTheFirstHalfSecondOfAnAttempt) {
  StartLevel(1);
  // Creates an attachment and runs the frame in which it starts. That frame counts towards the
  // time: after waiting for 0.4 s, Early starts at about 0.42 s, still inside the silent half
  // second.
  auto attach = [&](const std::string& name) {
    engine::GameObject& o = Dormant(name);
    o.AddComponent<game::AudioAttachment>().audioClip = "Candy";
    world.WakeTree(o);
    world.Frame();  // it starts here
  };
  while (world.time.time < 0.4f - 1e-4f) world.Frame();
  attach("Early");
  EXPECT_EQ(audio.PlayCount("Candy"), 0);
  while (world.time.time < 0.6f - 1e-4f) world.Frame();
  attach("Late");
  EXPECT_EQ(audio.PlayCount("Candy"), 1);

  gameManager->Reset();  // a new attempt starts now
  // World time is already past 0.6 s, so the silence here shows that the half second is counted
  // from the start of the attempt.
  attach("AfterRestart");
  EXPECT_EQ(audio.PlayCount("Candy"), 1);
}

TEST_F(AudioWorld, AttachmentNamesABadClipWhenCreated) {
  StartMenu();
  engine::GameObject& o = Dormant("Noise");
  // Set while the object is dormant, because the name is checked as soon as WakeTree runs, without
  // waiting for a frame.
  o.AddComponent<game::AudioAttachment>().audioClip = "candy";
  EXPECT_THAT(DataErrorOf([&] { world.WakeTree(o); }), HasSubstr("\"candy\""));
}
