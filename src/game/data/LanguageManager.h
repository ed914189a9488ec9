#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class JSONManager;
class Parameters;

// Chooses the language once (tag "LanguageManager", on the kept managers) and
// answers text look-ups in the texts table: "EN" or "ES" from the parameters'
// language selection, or, when that is automatic, from the desktop's preferred
// languages (the first of them the game has texts for; none when it has none).
//
// The choice is made when the component starts, or earlier at the first
// look-up, so a label that starts first still gets its text. Scene data may
// give `systemLanguage` ("en", "es", "fr", ...) to stand for the desktop's.
class LanguageManager : public Base {
 public:
  static constexpr const char* kEnglish = "EN";
  static constexpr const char* kSpanish = "ES";

  std::string systemLanguage;  // "" asks the desktop

  std::string_view TypeName() const override { return "LanguageManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // The text of `textId` in the chosen language ("" when the table lacks the
  // id or the language). Without a chosen language the English text.
  std::string GetText(std::string_view textId);
  // "EN", "ES", or "" when none was chosen.
  std::string GetLanguageId();

  void InitReferences();
  void InitLanguageId();

 private:
  void EnsureLanguage();
  // The game's language id for the desktop, "" when it speaks none of them.
  std::string SystemLanguageId() const;

  engine::Ref<JSONManager> jsonManager;
  engine::Ref<Parameters> parameters;
  std::string languageId;
  bool chosen = false;
};

}  // namespace game
