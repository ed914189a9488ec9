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

// What both menu button families share, on the toolkit's UIButton: the caption
// (`labelId`, a text id) goes to the TextLabel of every direct child named
// "Label"; a click starts level `levelId` (when not 0) and then runs `actionId`
// (when not ""). With `preferenceId` set, a stored value other than "yes" under
// that key makes the button interactable when it starts (otherwise it keeps the
// state the scene data gives it).
//
// MenuButton and MenuButton2 are siblings on this base rather than one deriving
// from the other, so that looking a component up by either type finds only
// that type.
class MenuButtonBase : public Base, public engine::UIClickListener {
 public:
  std::string labelId;
  std::string actionId;
  int levelId = 0;
  std::string preferenceId;

  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void OnClick() override;

  void SetLabelId(const std::string& id);
  void SetActionId(const std::string& id) { actionId = id; }
  virtual void InitReferences();
  void InitLabel();
  void InitState();
  void PerformAction();

 protected:
  // Whether every service InitReferences looks up is at hand.
  virtual bool HasReferences() const;
  // Runs just before a non-empty action, with the references at hand.
  virtual void BeforeAction() {}

 private:
  void EnsureReferences();

  engine::Ref<ActionManager> actionManager;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
