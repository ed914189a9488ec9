// The options a desktop player expects, on the Options page: the volumes
// beside the music and sound switches, full screen and the frame rate; stored
// with the other settings, played at by the mixer, kept over a restart.
#include <gtest/gtest.h>

#include "engine/resources/JsonNode.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "game/audio/AudioManager.h"
#include "game/data/LanguageManager.h"
#include "MenuTestWorld.h"

using namespace menutest;

namespace {

struct DesktopOptions : MenuTestWorld {
  void OpenOptions(const char* language = "en") {
    world.LoadSceneNow("MainMenu");
    Find<game::LanguageManager>("LanguageManager").systemLanguage = language;
    Frames(2);
    world.LoadSceneNow("Options");
    Frames(2);
  }
  void TapTimes(const char* button, int times) {
    for (int i = 0; i < times; ++i) Tap(Named(button));
    Frames(1);
  }
};

TEST_F(DesktopOptions, TheVolumeButtonsStepTheStoredVolumeAndTheMixerPlaysAtIt) {
  OpenOptions();
  EXPECT_EQ(TextOf(Named("MusicVolume")), "100 %");  // an old save has none: full, as before
  EXPECT_FLOAT_EQ(audio.MusicLevel(), 1);
  TapTimes("MusicVolumeDown", 2);
  EXPECT_EQ(Stored("MUSICVOLUME"), "80");
  EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.8f);
  EXPECT_EQ(TextOf(Named("MusicVolume")), "80 %");
  EXPECT_FLOAT_EQ(audio.SoundLevel(), 1);  // the other one stays

  TapTimes("SoundVolumeUp", 1);  // already full
  EXPECT_EQ(Stored("SOUNDVOLUME"), "100");
  TapTimes("SoundVolumeDown", 13);  // never below silence
  EXPECT_EQ(Stored("SOUNDVOLUME"), "0");
  EXPECT_FLOAT_EQ(audio.SoundLevel(), 0);
  EXPECT_EQ(TextOf(Named("SoundVolume")), "0 %");
  TapTimes("SoundVolumeUp", 3);
  EXPECT_FLOAT_EQ(audio.SoundLevel(), 0.3f);
  // The mixer heard each change as it came.
  int levels = 0;
  for (const auto& call : audio.Calls()) levels += call.op == engine::RecordingAudioBackend::Op::SetSoundLevel;
  EXPECT_GE(levels, 4);

  // The keyboard and the gamepad reach them too: arrows to the button, Enter.
  const engine::UIButton* up = Named("SoundVolumeUp").GetComponent<engine::UIButton>();
  for (int step = 0; step < 40 && world.FindObjectOfType<engine::UICanvas>()->Focused() != up; ++step)
    Event(step % 2 ? engine::ScriptedInputSource::Kind::NavRight : engine::ScriptedInputSource::Kind::NavDown);
  ASSERT_EQ(world.FindObjectOfType<engine::UICanvas>()->Focused(), up);
  Event(engine::ScriptedInputSource::Kind::Submit);
  Frames(1);
  EXPECT_EQ(Stored("SOUNDVOLUME"), "40");
}

TEST_F(DesktopOptions, FrameRateAndFullScreenChoicesAreStoredAndShown) {
  OpenOptions();
  engine::GameObject& rate = Child(Named("FrameRate"), "Label");
  EXPECT_EQ(TextOf(rate), "60 fps");  // no choice stored yet: the default
  const std::vector<std::pair<std::string, std::string>> turns{
      {"120", "120 fps"}, {"144", "144 fps"}, {"vsync", "Vsync"}, {"0", "No limit"}, {"30", "30 fps"}, {"60", "60 fps"}};
  for (const auto& [stored, shown] : turns) {
    Tap(Named("FrameRate"));
    Frames(1);
    EXPECT_EQ(Stored("FRAMERATE"), stored);
    EXPECT_EQ(TextOf(rate), shown);
  }
  EXPECT_NE(Stored("FULLSCREEN"), "yes");
  Tap(Named("Fullscreen"));
  EXPECT_EQ(Stored("FULLSCREEN"), "yes");  // headless: stored, and no window to change
  Tap(Named("Fullscreen"));
  EXPECT_EQ(Stored("FULLSCREEN"), "no");
}

TEST_F(DesktopOptions, TheRowsSpeakSpanish) {
  OpenOptions("es");
  EXPECT_EQ(TextOf(Named("FullscreenTitle")), "Pantalla completa");
  EXPECT_EQ(TextOf(Named("FrameRateTitle")), "Fotogramas");
  EXPECT_EQ(TextOf(Named("MusicVolumeTitle")), "Volumen de la música");
  EXPECT_EQ(TextOf(Named("SoundVolumeTitle")), "Volumen del sonido");
  SetStored("FRAMERATE", "144");
  Tap(Named("FrameRate"));
  Frames(1);
  EXPECT_EQ(TextOf(Child(Named("FrameRate"), "Label")), "Sinc. vertical");
  Tap(Named("FrameRate"));
  Frames(1);
  EXPECT_EQ(TextOf(Child(Named("FrameRate"), "Label")), "Sin límite");
}

TEST_F(DesktopOptions, TheSettingsSurviveARestart) {
  OpenOptions();
  TapTimes("MusicVolumeDown", 3);
  TapTimes("SoundVolumeDown", 1);
  Tap(Named("FrameRate"));
  Tap(Named("Fullscreen"));
  store.Flush();

  // The next run: a new world over the same store file.
  engine::KeyValueStore reopened{dir.path / "store.sqlite3"};
  engine::VirtualClock nextClock;
  engine::ScriptedInputSource nextInput;
  engine::RecordingAudioBackend nextAudio;
  engine::World next{engine::Services{&nextClock, &nextInput, nullptr, &nextAudio, &reopened, &resources},
                     engine::ProjectSettingsLoader::Load(resources), registry};
  next.SetSceneLoader(&loader);
  next.LoadSceneNow("MainMenu");
  next.Frame();
  next.Frame();
  EXPECT_FLOAT_EQ(nextAudio.MusicLevel(), 0.7f);
  EXPECT_FLOAT_EQ(nextAudio.SoundLevel(), 0.9f);
  EXPECT_EQ(reopened.Get("FRAMERATE"), "120");
  EXPECT_EQ(reopened.Get("FULLSCREEN"), "yes");
}

// Old saves meet the new settings through the shipped defaults, which keep
// the game as it was: a window, 60 frames a second with vsync, full volumes.
TEST(DesktopOptionDefaults, TheShippedDefaultsAreSafe) {
  const engine::JsonNode defaults =
      engine::JsonNode::Parse(ReadSource("data/Preferences_JSON.json"), "Preferences_JSON.json");
  std::map<std::string, std::string> values;
  for (size_t i = 0; i < defaults.Size(); ++i)
    values[defaults[i]["Key"].Text().value_or("")] = defaults[i]["Value"].Text().value_or("");
  EXPECT_EQ(values["FULLSCREEN"], "no");
  EXPECT_EQ(values["FRAMERATE"], "60");
  EXPECT_EQ(values["MUSICVOLUME"], "100");
  EXPECT_EQ(values["SOUNDVOLUME"], "100");
  EXPECT_EQ(values.count("WINDOW"), 0u);  // no place: the system centres the first window
}

}  // namespace
