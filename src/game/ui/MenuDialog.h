#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

// A notice dialog built from the toolkit widgets: its parts are the objects
// tagged "DialogTitle" and "DialogContent" (MenuLabel) and "DialogOkButton"
// and "DialogCancelButton" (MenuButton), looked for in the dialog first and
// then in the scene. UIManager fills it with InitDialog. A dialog without a
// cancel button (the single-button one) just has no such part.
class MenuDialog : public Base {
 public:
  std::string_view TypeName() const override { return "MenuDialog"; }
  void Start() override { InitReferences(); }

  // Texts are text ids, actions action names; an empty cancel label or action
  // leaves the cancel button's own.
  void InitDialog(const std::string& title, const std::string& content, const std::string& okLabel,
                  const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);
  void InitReferences();

  // The part tagged `tag` under `root` (depth first, the root included), else in the scene.
  static engine::GameObject* FindPart(engine::GameObject& root, std::string_view tag);

 private:
  engine::ObjectRef title, content, okButton, cancelButton;
  bool isInited = false;
};

}  // namespace game
