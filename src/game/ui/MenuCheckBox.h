#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/ui/UIClickListener.h"
#include "game/core/Base.h"

namespace game {

class ActionManager;
class LanguageManager;
class PlatformManager;

// A menu check box on the toolkit's UIToggle: caption as MenuButton, value
// from the stored preference `preferenceId` ("yes" is on) when it starts; a
// click runs `actionId` (the switch actions write the preference themselves).
class MenuCheckBox : public Base, public engine::UIClickListener {
 public:
  std::string labelId;
  std::string preferenceId;
  std::string actionId;

  std::string_view TypeName() const override { return "MenuCheckBox"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void OnClick() override { PerformAction(); }

  void InitReferences();
  void InitLabel();
  void InitValue();
  void PerformAction();

 private:
  engine::Ref<ActionManager> actionManager;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<LanguageManager> languageManager;
};

}  // namespace game
