#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// A catapult arm, tag "Thrower": the hero turns to face `direction` and is
// thrown flat and fast when it enters the trigger (the hero does the throw).
class ThrowerManager : public LevelObject {
 public:
  Direction direction = Direction::right;  // scene data, read by the hero

  std::string_view TypeName() const override { return "ThrowerManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void SetPause(bool state) override;

 private:
  void InitReferences();
  // A thrower set to `left` is drawn mirrored.
  void InitDirection();

  engine::Ref<engine::Animator> throwAnimator;
};

}  // namespace game
