/*
 * Settles on one language id and uses it to look up texts in the JSON table. Start and both public
 * getters go through EnsureLanguage, so whichever comes first makes the choice and later calls
 * reuse it.
 */
#include "game/data/LanguageManager.h"

#include "engine/ui/PreferredLanguages.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"

namespace game {

void LanguageManager::Fields(engine::FieldVisitor& visitor) { visitor.Field("systemLanguage", systemLanguage); }

void LanguageManager::Start() { EnsureLanguage(); }

void LanguageManager::EnsureLanguage() {
  if (chosen) return;
  InitReferences();
  InitLanguageId();
}

void LanguageManager::InitReferences() {
  jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager");
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
}

void LanguageManager::InitLanguageId() {
  // Set before the selection is read, so a look-up made during the choice returns at once instead
  // of starting it again.
  chosen = true;
  const LanguageSelection selection = parameters->GetLanguageSelection();
  if (selection == LanguageSelection::es) languageId = kSpanish;
  else if (selection != LanguageSelection::automatic) languageId = kEnglish;
  else languageId = SystemLanguageId();
}

std::string LanguageManager::SystemLanguageId() const {
  const std::vector<std::string> languages =
      systemLanguage.empty() ? engine::PreferredLanguages::OfDesktop()
                             : std::vector<std::string>{engine::PreferredLanguages::LanguageOf(systemLanguage)};
  // The list's order decides: "fr", "es", "en" gives Spanish, because "fr" is skipped and "es"
  // comes before "en".
  for (const std::string& language : languages) {
    if (language == "en") return kEnglish;
    if (language == "es") return kSpanish;
  }
  return "";
}

std::string LanguageManager::GetText(std::string_view textId) {
  EnsureLanguage();
  const std::string language = languageId.empty() ? std::string(kEnglish) : languageId;
  // A missing id, "Text" or language ends as an empty string.
  return jsonManager->texts[textId]["Text"][language].Text().value_or("");
}

std::string LanguageManager::GetLanguageId() {
  EnsureLanguage();
  return languageId;
}

}  // namespace game
