#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

// The notice dialog of the second widget family: as MenuDialog, with its
// parts carrying MenuLabel2 and MenuButton2.
class MenuDialog2 : public Base {
 public:
  std::string_view TypeName() const override { return "MenuDialog2"; }
  void Start() override { InitReferences(); }

  void InitDialog(const std::string& title, const std::string& content, const std::string& okLabel,
                  const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);
  void InitReferences();

 private:
  engine::ObjectRef title, content, okButton, cancelButton;
  bool isInited = false;
};

}  // namespace game
