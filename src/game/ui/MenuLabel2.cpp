/*
 * Looks up the text for labelId and shows it on the object's own TextLabel, from Start or from
 * SetLabelId.
 */
#include "game/ui/MenuLabel2.h"

#include "engine/render/TextLabel.h"
#include "game/data/LanguageManager.h"

namespace game {

void MenuLabel2::Fields(engine::FieldVisitor& visitor) { visitor.Field("labelId", labelId); }

void MenuLabel2::Start() {
  InitReferences();
  InitLabel();
}

void MenuLabel2::InitReferences() {
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
}

void MenuLabel2::SetLabelId(const std::string& id) {
  labelId = id;
  InitLabel();
}

void MenuLabel2::InitLabel() {
  // SetLabelId can come before Start, so the manager is looked up on demand.
  if (!languageManager) InitReferences();
  auto* label = gameObject().GetComponent<engine::TextLabel>();
  if (!label) FailData("a MenuLabel2 needs a TextLabel on its object");
  label->SetText(languageManager->GetText(labelId));
}

}  // namespace game
