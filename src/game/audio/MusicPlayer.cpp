/*
 * Chooses one clip name as the scene starts, by level id or by scene name, and hands it to the
 * audio manager. The choice is made in Start and not looked at again afterwards.
 */
#include "game/audio/MusicPlayer.h"

#include "game/audio/AudioManager.h"
#include "game/core/Parameters.h"

namespace game {

void MusicPlayer::Fields(engine::FieldVisitor& visitor) { visitor.Field("player", player); }

void MusicPlayer::Start() {
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");
  PlayMusic();
}

void MusicPlayer::PlayMusic() {
  const std::string music = player ? LevelMusic(parameters->GetLevelId()) : SceneMusic(world().SceneName());
  // An empty name makes no request, so music that is already playing is not stopped from here.
  if (!music.empty()) audioManager->PlayMusic(music);
}

std::string MusicPlayer::LevelMusic(int levelId) {
  // The ranges join without gaps: 29 still gives MusicWorld02, 30 gives MusicBoss02 and 31 starts
  // MusicWorld03.
  if (levelId >= 1 && levelId <= 14) return "MusicWorld01";
  if (levelId == 15) return "MusicBoss01";
  if (levelId >= 16 && levelId <= 29) return "MusicWorld02";
  if (levelId == 30) return "MusicBoss02";
  if (levelId >= 31 && levelId <= 44) return "MusicWorld03";
  if (levelId == 45) return "MusicBoss01";
  if (levelId >= 46 && levelId <= 49) return "MusicWorld04";
  if (levelId == 50) return "MusicBoss02";
  return "";
}

std::string MusicPlayer::SceneMusic(std::string_view sceneName) {
  if (sceneName == "Splash") return "MusicIntro";
  if (sceneName == "MainMenu" || sceneName == "LevelSelect" || sceneName == "Options" || sceneName == "About")
    return "MusicMenu";
  if (sceneName == "Ending") return "MusicEnding";
  return "";
}

}  // namespace game
