/*
 * Polls one stored setting and turns it into label text. Start looks up both managers and then
 * runs the first refresh itself; later Updates read the setting again and touch the label only
 * after a change.
 */
#include "game/ui/MenuOptionValue.h"

#include "engine/render/TextLabel.h"
#include "game/data/LanguageManager.h"
#include "game/services/PlatformManager.h"

namespace game {

void MenuOptionValue::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("preferenceId", preferenceId);
  visitor.Field("values", values);
  visitor.Field("labelIds", labelIds);
  visitor.Field("suffix", suffix);
  visitor.Field("defaultValue", defaultValue);
}

void MenuOptionValue::Start() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  Update();
}

std::string MenuOptionValue::Caption(const std::string& stored) const {
  // The default replaces an empty value before the search, so it too can match an entry and get
  // its translated text.
  const std::string& value = stored.empty() ? defaultValue : stored;
  for (size_t i = 0; i < values.size() && i < labelIds.size(); ++i)
    if (values[i] == value && !labelIds[i].empty()) return languageManager->GetText(labelIds[i]);
  return value + suffix;
}

void MenuOptionValue::Update() {
  if (!platformManager) return;
  const std::string value = platformManager->GetValue(preferenceId);
  // An empty setting equals the initial shown_, so started_ is what lets the first pass through to
  // write the label.
  if (started_ && value == shown_) return;
  started_ = true;
  shown_ = value;
  if (auto* label = gameObject().GetComponent<engine::TextLabel>()) label->SetText(Caption(value));
}

}  // namespace game
