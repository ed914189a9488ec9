/*
 * Registers two lists of scene objects and, at Start, deactivates one of them according to the
 * language id. The other list is left as it was.
 */
#include "game/data/LabelAndroidFix.h"

#include "game/data/LanguageManager.h"

namespace game {

void LabelAndroidFix::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("english", english);
  visitor.Field("spanish", spanish);
}

void LabelAndroidFix::Start() {
  LanguageManager& languageManager = RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  const bool inEnglish = languageManager.GetLanguageId() == LanguageManager::kEnglish;
  // An empty id, when no language was chosen, also hides the English list.
  for (const engine::ObjectRef& hidden : inEnglish ? spanish : english)
    if (engine::GameObject* object = hidden.Get()) object->SetActive(false);
}

}  // namespace game
