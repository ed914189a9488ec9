/*
 * Adds an audio reference to the base button and plays the click sound just before a non-empty
 * action.
 */
#include "game/ui/MenuButton2.h"

#include "game/audio/AudioManager.h"

namespace game {

void MenuButton2::InitReferences() {
  MenuButtonBase::InitReferences();
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");
}

// Counting audioManager here makes the base look the references up again when it alone is missing.
bool MenuButton2::HasReferences() const { return MenuButtonBase::HasReferences() && audioManager; }

void MenuButton2::BeforeAction() { audioManager->PlaySound("ButtonClick", nullptr, true); }

}  // namespace game
