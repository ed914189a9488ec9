#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/ui/MenuButtonBase.h"

namespace game {

class AudioManager;

// The button of the second widget family, as MenuButton except that running
// its action first plays the click sound ("ButtonClick"); with no action
// there is neither click nor action.
class MenuButton2 : public MenuButtonBase {
 public:
  std::string_view TypeName() const override { return "MenuButton2"; }
  void InitReferences() override;

 protected:
  bool HasReferences() const override;
  void BeforeAction() override;

 private:
  engine::Ref<AudioManager> audioManager;
};

}  // namespace game
