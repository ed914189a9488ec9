#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/ui/UIClickListener.h"
#include "game/core/Base.h"

namespace game {

class ActionManager;
class AudioManager;
class LanguageManager;
class PlatformManager;

// The button of the second widget family, as MenuButton except that running
// its action first plays the click sound ("ButtonClick"); with no action
// there is neither click nor action.
class MenuButton2 : public Base, public engine::UIClickListener {
 public:
  std::string labelId;
  std::string actionId;
  int levelId = 0;
  std::string preferenceId;

  std::string_view TypeName() const override { return "MenuButton2"; }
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
  engine::Ref<AudioManager> audioManager;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
