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

// A menu button on the toolkit's UIButton: its caption (`labelId`, a text id)
// goes to the TextLabel of every direct child named "Label"; a click starts
// level `levelId` (when not 0) and then runs `actionId` (when not "").
// With `preferenceId` set, a stored value other than "yes" under that key
// makes the button interactable when it starts (otherwise it keeps the state
// the scene data gives it).
class MenuButton : public Base, public engine::UIClickListener {
 public:
  std::string labelId;
  std::string actionId;
  int levelId = 0;
  std::string preferenceId;

  std::string_view TypeName() const override { return "MenuButton"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void OnClick() override;

  void SetLabelId(const std::string& id);
  void SetActionId(const std::string& id) { actionId = id; }
  void InitReferences();
  void InitLabel();
  void InitState();
  void PerformAction();

 private:
  void EnsureReferences();

  engine::Ref<ActionManager> actionManager;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
