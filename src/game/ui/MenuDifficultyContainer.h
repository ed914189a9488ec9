#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class Parameters;
class PlatformManager;

// The easy / hard switch of the menus (tag "DifficultyContainer"): reads the
// stored "DIFFICULTY" when it starts ("milky" is easy, anything else hard),
// keeps Parameters and the store in step, and shows the choice through the two
// buttons' sprites ("EasyOn"/"HardOff" or "EasyOff"/"HardOn"). Switch flips it.
class MenuDifficultyContainer : public Base {
 public:
  engine::ObjectRef easyButton;  // objects with a UIButton, tagged "EasyButton" / "HardButton"
  engine::ObjectRef hardButton;

  std::string_view TypeName() const override { return "MenuDifficultyContainer"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void Switch();
  bool IsEasy() const { return easy; }

  void InitReferences();
  void InitValues();
  void UpdateValues();
  void InitButtons();

 private:
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<Parameters> parameters;
  bool easy = false;
};

}  // namespace game
