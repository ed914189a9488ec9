#pragma once
#include <string>
#include <string_view>

#include "game/ui/MenuDialogBase.h"

namespace game {

// A notice dialog built from the toolkit widgets (MenuDialogBase): its
// captions carry MenuLabel and its buttons MenuButton. UIManager fills it with
// InitDialog.
class MenuDialog : public MenuDialogBase {
 public:
  std::string_view TypeName() const override { return "MenuDialog"; }

  // Texts are text ids, actions action names; an empty cancel label or action
  // leaves the cancel button's own.
  void InitDialog(const std::string& title, const std::string& content, const std::string& okLabel,
                  const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);
};

}  // namespace game
