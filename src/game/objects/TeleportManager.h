#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// A swirling ring, tag "Teleport": the hero entering its trigger travels to
// `linkedTeleport` (the hero does the travelling).
class TeleportManager : public LevelObject {
 public:
  engine::ObjectRef linkedTeleport;  // scene data, read by the hero

  std::string_view TypeName() const override { return "TeleportManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void SetPause(bool state) override;

 private:
  void InitReferences();

  engine::Ref<engine::Animator> teleportAnimator;
};

}  // namespace game
