#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// An animated drill, tag "Drill" (harm to the hero). In code it only freezes
// its animation while the level is paused.
class DrillManager : public LevelObject {
 public:
  std::string_view TypeName() const override { return "DrillManager"; }
  void Start() override;

  // Animator speed 0 (true) or 1 (false).
  void SetPause(bool state) override;

 private:
  engine::Ref<engine::Animator> drillAnimator;
};

}  // namespace game
