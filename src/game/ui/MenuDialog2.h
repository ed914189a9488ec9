#pragma once
#include <string>
#include <string_view>

#include "game/ui/MenuDialogBase.h"

namespace game {

// The notice dialog of the second widget family: as MenuDialog, with its
// parts carrying MenuLabel2 and MenuButton2.
class MenuDialog2 : public MenuDialogBase {
 public:
  std::string_view TypeName() const override { return "MenuDialog2"; }

  void InitDialog(const std::string& title, const std::string& content, const std::string& okLabel,
                  const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);
};

}  // namespace game
