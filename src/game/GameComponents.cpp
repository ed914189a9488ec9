/*
 * Fills the registry with the game's component classes, each under a string equal to its class
 * name. GameManager adds the level object kinds to the same registry itself, so the entries
 * written out here are not the full set. The engine's interface components are registered
 * separately, by RegisterUIComponents.
 */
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
#include "game/camera/DarkFrame.h"
#include "game/camera/FollowPlayer.h"
#include "game/input/ControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerPhysicsManager.h"
#include "game/camera/DestroyAfterTime.h"
#include "game/camera/ParticleAutoDestroy.h"
#include "game/camera/ParticleManager.h"
#include "game/camera/RepeatSprite.h"
#include "game/world/WorldLook.h"
#include "game/data/LabelAndroidFix.h"
#include "game/data/LanguageManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/CandyCounterLabel.h"
#include "game/ui/DialogAndroidFix.h"
#include "game/ui/EndLevelDialog.h"
#include "game/ui/LevelSceneEntry.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuButton.h"
#include "game/ui/MenuButton2.h"
#include "game/ui/MenuCheckBox.h"
#include "game/ui/MenuDeathsContainer.h"
#include "game/ui/MenuDialog.h"
#include "game/ui/MenuDialog2.h"
#include "game/ui/MenuDifficultyContainer.h"
#include "game/ui/MenuLabel.h"
#include "game/ui/MenuLabel2.h"
#include "game/ui/MenuLevelContainer.h"
#include "game/ui/MenuOptionValue.h"
#include "game/ui/FogVeil.h"
#include "game/ui/MenuWorldLook.h"
#include "game/ui/StarCounterLabel.h"
#include "game/ui/SystemManager.h"
#include "game/ui/TimedSceneChange.h"
#include "game/ui/UIManager.h"

namespace game {

// A new component needs its header included above and an entry here. The string is what a lookup
// by name goes by, so renaming a class without keeping its string changes what data has to say.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // AudioManager requires this component on the object tagged "Parameters" and reads its sound and
  // music switches before playing.
  registry.Register<Parameters>("Parameters");
  registry.Register<DontDestroyOnLoad>("DontDestroyOnLoad");
  // AudioAttachment takes the attempt's start time from this class to know how long to stay
  // silent.
  registry.Register<GameManager>("GameManager");
  // The level objects, one kind each (the table of kinds).
  GameManager::RegisterKinds(registry);
  // Optional for AudioManager: without it, the loaded scene's music name is empty and no music is
  // chosen.
  registry.Register<JSONManager>("JSONManager");
  registry.Register<PrefsManager>("PrefsManager");
  // AudioAttachment finds this one by tag when it starts, and plays nothing in a scene that lacks
  // it.
  registry.Register<AudioManager>("AudioManager");
  registry.Register<MusicPlayer>("MusicPlayer");
  // The class's TypeName() returns this same string; change both together.
  registry.Register<AudioAttachment>("AudioAttachment");
  // AudioManager requires this one too: it reads the volumes from it as text and writes the
  // "MUSIC" and "SOUND" switches to it.
  registry.Register<PlatformManager>("PlatformManager");
  // The hero, its controls and camera.
  registry.Register<PlayerManager>("PlayerManager");
  registry.Register<PlayerPhysicsManager>("PlayerPhysicsManager");
  registry.Register<ControlManager>("ControlManager");
  registry.Register<FollowPlayer>("FollowPlayer");
  registry.Register<DarkFrame>("DarkFrame");
  // The scenery helpers.
  registry.Register<RepeatSprite>("RepeatSprite");
  registry.Register<WorldLook>("WorldLook");
  registry.Register<ParticleManager>("ParticleManager");
  registry.Register<ParticleAutoDestroy>("ParticleAutoDestroy");
  registry.Register<DestroyAfterTime>("DestroyAfterTime");
  // Menus, scenes and the application's life.
  registry.Register<LanguageManager>("LanguageManager");
  registry.Register<LabelAndroidFix>("LabelAndroidFix");
  registry.Register<UIManager>("UIManager");
  registry.Register<ActionManager>("ActionManager");
  registry.Register<MenuButton>("MenuButton");
  // The names ending in 2 here and below belong to classes of their own, not to aliases, so each
  // needs its own entry beside the one without the 2.
  registry.Register<MenuButton2>("MenuButton2");
  registry.Register<MenuCheckBox>("MenuCheckBox");
  registry.Register<MenuLabel>("MenuLabel");
  registry.Register<MenuLabel2>("MenuLabel2");
  registry.Register<MenuDialog>("MenuDialog");
  registry.Register<MenuDialog2>("MenuDialog2");
  registry.Register<DialogAndroidFix>("DialogAndroidFix");
  registry.Register<MenuLevelContainer>("MenuLevelContainer");
  registry.Register<FogVeil>("FogVeil");
  registry.Register<MenuWorldLook>("MenuWorldLook");
  registry.Register<MenuOptionValue>("MenuOptionValue");
  registry.Register<MenuDifficultyContainer>("MenuDifficultyContainer");
  registry.Register<StarCounterLabel>("StarCounterLabel");
  registry.Register<CandyCounterLabel>("CandyCounterLabel");
  registry.Register<MenuDeathsContainer>("MenuDeathsContainer");
  registry.Register<MainMenu>("MainMenu");
  registry.Register<EndLevelDialog>("EndLevelDialog");
  registry.Register<SystemManager>("SystemManager");
  registry.Register<TimedSceneChange>("TimedSceneChange");
  registry.Register<LevelSceneEntry>("LevelSceneEntry");
}

}  // namespace game
