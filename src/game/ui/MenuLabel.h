#pragma once
#include <string_view>

#include "game/ui/MenuLabelBase.h"

namespace game {

// A caption (MenuLabelBase), laid out again at once: a UITextWrap on the object
// wraps it before the next drawing.
class MenuLabel : public MenuLabelBase {
 public:
  std::string_view TypeName() const override { return "MenuLabel"; }

 protected:
  void AfterLabel() override;
};

}  // namespace game
