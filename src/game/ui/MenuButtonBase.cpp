/*
 * Gives both button families their caption, start state and click handling. Start looks up the
 * managers, then sets the label and the state; the paths behind SetLabelId and OnClick go through
 * EnsureReferences, so they can also run before Start. Subclasses join the sequence through the
 * virtual InitReferences, HasReferences and BeforeAction.
 */
#include "game/ui/MenuButtonBase.h"

#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/data/LanguageManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ActionManager.h"

namespace game {

void MenuButtonBase::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("labelId", labelId);
  visitor.Field("actionId", actionId);
  visitor.Field("levelId", levelId);
  visitor.Field("preferenceId", preferenceId);
}

void MenuButtonBase::Start() {
  InitReferences();
  InitLabel();
  InitState();
}

void MenuButtonBase::InitReferences() {
  actionManager = &RequireWithTag<ActionManager>("ActionManager", "ActionManager");
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
}

// A subclass that adds a manager must extend this together with InitReferences, or
// EnsureReferences won't notice that the new reference is unset.
bool MenuButtonBase::HasReferences() const { return actionManager && languageManager && platformManager; }

void MenuButtonBase::EnsureReferences() {
  // A dialog may set the caption before the button has started.
  if (!HasReferences()) InitReferences();
}

void MenuButtonBase::SetLabelId(const std::string& id) {
  labelId = id;
  InitLabel();
}

void MenuButtonBase::InitLabel() {
  if (labelId.empty()) return;
  EnsureReferences();
  const std::string text = languageManager->GetText(labelId);
  for (engine::Transform* child : transform().Children())
    if (child->gameObject().name == "Label")
      if (auto* label = child->gameObject().GetComponent<engine::TextLabel>()) label->SetText(text);
}

void MenuButtonBase::InitState() {
  // Uses platformManager unchecked, so InitReferences must have run before, as it has in Start.
  if (preferenceId.empty() || platformManager->GetValue(preferenceId) == "yes") return;
  if (auto* button = gameObject().GetComponent<engine::UIButton>()) button->SetInteractable(true);
}

void MenuButtonBase::OnClick() {
  EnsureReferences();
  if (levelId != 0) actionManager->GoToLevel(levelId);
  PerformAction();
}

void MenuButtonBase::PerformAction() {
  if (actionId.empty()) return;
  EnsureReferences();
  // Comes after EnsureReferences because an override may use its references unchecked, as
  // MenuButton2 does with audioManager.
  BeforeAction();
  actionManager->PerformAction(actionId, 0);
}

}  // namespace game
