/*
 * Puts the text for labelId on the object's own TextLabel and then calls the AfterLabel hook.
 * Start and SetLabelId both end in InitLabel, which looks up the manager itself if SetLabelId
 * comes first.
 */
#include "game/ui/MenuLabelBase.h"

#include <string>

#include "engine/render/TextLabel.h"
#include "game/data/LanguageManager.h"

namespace game {

void MenuLabelBase::Fields(engine::FieldVisitor& visitor) { visitor.Field("labelId", labelId); }

void MenuLabelBase::Start() {
  InitReferences();
  InitLabel();
}

void MenuLabelBase::InitReferences() {
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
}

void MenuLabelBase::SetLabelId(const std::string& id) {
  labelId = id;
  InitLabel();
}

void MenuLabelBase::InitLabel() {
  if (!languageManager) InitReferences();
  auto* label = gameObject().GetComponent<engine::TextLabel>();
  // TypeName is virtual, so the message names the concrete caption type.
  if (!label) FailData("a " + std::string(TypeName()) + " needs a TextLabel on its object");
  label->SetText(languageManager->GetText(labelId));
  AfterLabel();
}

}  // namespace game
