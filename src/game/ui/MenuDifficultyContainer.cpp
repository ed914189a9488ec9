/*
 * Holds the easy or hard choice in one flag and pushes it to Parameters, the store and the two
 * button sprites. Start looks up the references, reads the store into the flag and then shows it;
 * Switch flips the flag and pushes it out again.
 */
#include "game/ui/MenuDifficultyContainer.h"

#include "engine/ui/UIButton.h"
#include "game/core/Parameters.h"
#include "game/services/PlatformManager.h"

namespace game {

namespace {
void ShowSprite(const engine::ObjectRef& button, const char* sprite) {
  // A button field that isn't set is skipped, as is an object without a UIButton.
  if (!button) return;
  if (auto* toolkitButton = button->GetComponent<engine::UIButton>()) toolkitButton->SetNormalSprite(sprite);
}
}  // namespace

void MenuDifficultyContainer::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("easyButton", easyButton);
  visitor.Field("hardButton", hardButton);
}

void MenuDifficultyContainer::Start() {
  InitReferences();
  InitValues();
  InitButtons();
}

void MenuDifficultyContainer::InitReferences() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
}

void MenuDifficultyContainer::InitValues() {
  easy = platformManager->GetValue("DIFFICULTY") == "milky";
  // Writes the choice back at once, so any stored text other than "milky" is "crunchy" after the
  // start.
  UpdateValues();
}

void MenuDifficultyContainer::UpdateValues() {
  parameters->SetDifficulty(easy ? Difficulty::milky : Difficulty::crunchy);
  platformManager->SetValue("DIFFICULTY", easy ? "milky" : "crunchy");
}

void MenuDifficultyContainer::InitButtons() {
  ShowSprite(easyButton, easy ? "ui/EasyOn" : "ui/EasyOff");
  ShowSprite(hardButton, easy ? "ui/HardOff" : "ui/HardOn");
}

void MenuDifficultyContainer::Switch() {
  if (!parameters) InitReferences();
  easy = !easy;
  InitButtons();
  UpdateValues();
}

}  // namespace game
