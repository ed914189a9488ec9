#pragma once
#include <string_view>

#include "game/ui/MenuButtonBase.h"

namespace game {

// The menu button of the toolkit widget family: exactly MenuButtonBase.
class MenuButton : public MenuButtonBase {
 public:
  std::string_view TypeName() const override { return "MenuButton"; }
};

}  // namespace game
