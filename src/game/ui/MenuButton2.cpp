#include "game/ui/MenuButton2.h"

#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/audio/AudioManager.h"
#include "game/data/LanguageManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ActionManager.h"

namespace game {

void MenuButton2::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("labelId", labelId);
  visitor.Field("actionId", actionId);
  visitor.Field("levelId", levelId);
  visitor.Field("preferenceId", preferenceId);
}

void MenuButton2::Start() {
  InitReferences();
  InitLabel();
  InitState();
}

void MenuButton2::InitReferences() {
  actionManager = &RequireWithTag<ActionManager>("ActionManager", "ActionManager");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
}

void MenuButton2::EnsureReferences() {
  if (!actionManager || !audioManager || !languageManager || !platformManager) InitReferences();
}

void MenuButton2::SetLabelId(const std::string& id) {
  labelId = id;
  InitLabel();
}

void MenuButton2::InitLabel() {
  if (labelId.empty()) return;
  EnsureReferences();
  const std::string text = languageManager->GetText(labelId);
  for (engine::Transform* child : transform().Children())
    if (child->gameObject().name == "Label")
      if (auto* label = child->gameObject().GetComponent<engine::TextLabel>()) label->SetText(text);
}

void MenuButton2::InitState() {
  if (preferenceId.empty() || platformManager->GetValue(preferenceId) == "yes") return;
  if (auto* button = gameObject().GetComponent<engine::UIButton>()) button->SetInteractable(true);
}

void MenuButton2::OnClick() {
  EnsureReferences();
  if (levelId != 0) actionManager->GoToLevel(levelId);
  PerformAction();
}

void MenuButton2::PerformAction() {
  if (actionId.empty()) return;
  EnsureReferences();
  audioManager->PlaySound("ButtonClick", nullptr, true);
  actionManager->PerformAction(actionId, 0);
}

}  // namespace game
