#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/AudioAttachment.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicPlayer.h"
#include "game/core/DontDestroyOnLoad.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/PrefsManager.h"
#include "game/services/PlatformManager.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<Parameters>("Parameters");
  registry.Register<DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Register<GameManager>("GameManager");
  registry.Register<JSONManager>("JSONManager");
  registry.Register<PrefsManager>("PrefsManager");
  registry.Register<AudioManager>("AudioManager");
  registry.Register<MusicPlayer>("MusicPlayer");
  registry.Register<AudioAttachment>("AudioAttachment");
  registry.Register<PlatformManager>("PlatformManager");
}

}  // namespace game
