/*
 * Shows a stored preference on a toggle and runs an action when clicked. Start must look up the
 * managers before InitLabel and InitValue, which use them unchecked. The click itself changes
 * neither the toggle nor the preference here; it only passes actionId on to ActionManager.
 */
#include "game/ui/MenuCheckBox.h"

#include "engine/render/TextLabel.h"
#include "engine/ui/UIToggle.h"
#include "game/data/LanguageManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ActionManager.h"

namespace game {

void MenuCheckBox::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("labelId", labelId);
  visitor.Field("preferenceId", preferenceId);
  visitor.Field("actionId", actionId);
}

void MenuCheckBox::Start() {
  InitReferences();
  InitLabel();
  InitValue();
}

void MenuCheckBox::InitReferences() {
  actionManager = &RequireWithTag<ActionManager>("ActionManager", "ActionManager");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
}

void MenuCheckBox::InitLabel() {
  if (labelId.empty()) return;
  const std::string text = languageManager->GetText(labelId);
  for (engine::Transform* child : transform().Children())
    if (child->gameObject().name == "Label")
      if (auto* label = child->gameObject().GetComponent<engine::TextLabel>()) label->SetText(text);
}

void MenuCheckBox::InitValue() {
  auto* toggle = gameObject().GetComponent<engine::UIToggle>();
  // The next line uses toggle unchecked, so this relies on FailData not returning.
  if (!toggle) FailData("a MenuCheckBox needs a UIToggle on its object");
  // The match is exact, so a stored "Yes" shows as off.
  toggle->SetValue(platformManager->GetValue(preferenceId) == "yes");
}

void MenuCheckBox::PerformAction() {
  if (actionId.empty()) return;
  // Covers a click that arrives before Start has looked up the managers.
  if (!actionManager) InitReferences();
  actionManager->PerformAction(actionId, 0);
}

}  // namespace game
