#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class LanguageManager;

// A caption: the TextLabel on its own object shows the text `labelId` in the
// current language, laid out again at once (a UITextWrap on the object wraps
// it before the next drawing).
class MenuLabel : public Base {
 public:
  std::string labelId;

  std::string_view TypeName() const override { return "MenuLabel"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void SetLabelId(const std::string& id);
  void InitReferences();
  void InitLabel();

 private:
  engine::Ref<LanguageManager> languageManager;
};

}  // namespace game
