#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class LanguageManager;

// The caption of the second widget family: the TextLabel on its own object
// shows the text `labelId` in the current language.
class MenuLabel2 : public Base {
 public:
  std::string labelId;

  std::string_view TypeName() const override { return "MenuLabel2"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void SetLabelId(const std::string& id);
  void InitReferences();
  void InitLabel();

 private:
  engine::Ref<LanguageManager> languageManager;
};

}  // namespace game
