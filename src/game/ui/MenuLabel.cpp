#include "game/ui/MenuLabel.h"

#include "engine/render/TextLabel.h"
#include "engine/ui/UITextWrap.h"
#include "game/data/LanguageManager.h"

namespace game {

void MenuLabel::Fields(engine::FieldVisitor& visitor) { visitor.Field("labelId", labelId); }

void MenuLabel::Start() {
  InitReferences();
  InitLabel();
}

void MenuLabel::InitReferences() {
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
}

void MenuLabel::SetLabelId(const std::string& id) {
  labelId = id;
  InitLabel();
}

void MenuLabel::InitLabel() {
  if (!languageManager) InitReferences();
  auto* label = gameObject().GetComponent<engine::TextLabel>();
  if (!label) FailData("a MenuLabel needs a TextLabel on its object");
  label->SetText(languageManager->GetText(labelId));
  if (auto* wrap = gameObject().GetComponent<engine::UITextWrap>()) wrap->Rebuild();
}

}  // namespace game
