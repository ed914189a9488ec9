/*
 * Looks up the shared managers, puts the translated caption on the child labels, sets the start
 * state and turns a click into a level change, an action or both. Start runs the lookup first
 * because InitState uses platformManager without checking it, while the caption and click paths
 * make sure of the references themselves.
 */
#include "game/ui/MenuButton.h"

#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/data/LanguageManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ActionManager.h"

namespace game {

void MenuButton::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("labelId", labelId);
  visitor.Field("actionId", actionId);
  visitor.Field("levelId", levelId);
  visitor.Field("preferenceId", preferenceId);
}

void MenuButton::Start() {
  InitReferences();
  InitLabel();
  InitState();
}

void MenuButton::InitReferences() {
  actionManager = &RequireWithTag<ActionManager>("ActionManager", "ActionManager");
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
}

void MenuButton::EnsureReferences() {
  // A dialog may set the caption before the button has started.
  if (!actionManager || !languageManager || !platformManager) InitReferences();
}

void MenuButton::SetLabelId(const std::string& id) {
  labelId = id;
  InitLabel();
}

void MenuButton::InitLabel() {
  // An empty id returns before any lookup, so the labels keep the text they have.
  if (labelId.empty()) return;
  EnsureReferences();
  const std::string text = languageManager->GetText(labelId);
  for (engine::Transform* child : transform().Children())
    if (child->gameObject().name == "Label")
      if (auto* label = child->gameObject().GetComponent<engine::TextLabel>()) label->SetText(text);
}

void MenuButton::InitState() {
  if (preferenceId.empty() || platformManager->GetValue(preferenceId) == "yes") return;
  // This only ever switches the button on, never off.
  if (auto* button = gameObject().GetComponent<engine::UIButton>()) button->SetInteractable(true);
}

void MenuButton::OnClick() {
  EnsureReferences();
  // Both can run on one click: the level request goes first, then the action.
  if (levelId != 0) actionManager->GoToLevel(levelId);
  PerformAction();
}

void MenuButton::PerformAction() {
  if (actionId.empty()) return;
  EnsureReferences();
  actionManager->PerformAction(actionId, 0);
}

}  // namespace game
