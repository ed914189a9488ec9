#pragma once
#include <string_view>

#include "game/ui/MenuLabelBase.h"

namespace game {

// The caption of the second widget family: the TextLabel on its own object
// shows the text `labelId` in the current language (MenuLabelBase), with no re-wrap.
class MenuLabel2 : public MenuLabelBase {
 public:
  std::string_view TypeName() const override { return "MenuLabel2"; }
};

}  // namespace game
