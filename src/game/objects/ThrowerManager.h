#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// A catapult arm, tag "Thrower": the hero turns to face `direction` and is
// thrown flat and fast when it enters the trigger (OnHeroTrigger).
class ThrowerManager : public LevelObject {
 public:
  Direction direction = Direction::right;  // scene data

  std::string_view TypeName() const override { return "ThrowerManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void SetPause(bool state) override;
  // The hero entered the trigger: the hero turns to `direction` and is thrown.
  void OnHeroTrigger(PlayerManager& hero) override;

 private:
  void InitReferences();
  // A thrower set to `left` is drawn mirrored.
  void InitDirection();

  engine::Ref<engine::Animator> throwAnimator;
};

}  // namespace game
