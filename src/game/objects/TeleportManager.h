#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// A swirling ring, tag "Teleport": the hero entering its trigger travels to
// `linkedTeleport` (OnHeroTrigger).
class TeleportManager : public LevelObject {
 public:
  engine::ObjectRef linkedTeleport;  // scene data

  std::string_view TypeName() const override { return "TeleportManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void SetPause(bool state) override;
  // The hero entered the trigger: the hero travels to `linkedTeleport`, unless it
  // has just come out of a teleport.
  void OnHeroTrigger(PlayerManager& hero) override;

 private:
  void InitReferences();

  engine::Ref<engine::Animator> teleportAnimator;
};

}  // namespace game
