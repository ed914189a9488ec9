#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
class Collider;
struct Contact;
}  // namespace engine

namespace game {

class PlayerManager;

// One of the hero's six contact sensors: a small trigger on a child of the
// hero, on the layer "PlayerSensor" (which meets only what the hero can stand
// on or cling to). It tells the hero's physics-step decision whether something
// is inside it. A `top` sensor never reports a hit; the `bottom` sensor
// re-arms itself after each exit (off for one step, on the next), so ground
// that is still, or newly, inside it is reported again.
class PlayerPhysicsManager : public Base {
 public:
  PlayerPhysicsMgrType type = PlayerPhysicsMgrType::bottom;  // scene data
  bool debug = false;                                        // scene data: log the state every frame

  std::string_view TypeName() const override { return "PlayerPhysicsManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  // Sensor upkeep.
  void Update() override;
  // Ground re-arm (bottom sensor only).
  void FixedUpdate() override;
  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnTriggerExit(const engine::Contact& contact) override;

  // False for a `top` sensor, without a hero, and while the hero appears or dies.
  bool IsHitting() const;
  bool RawHitting() const { return isHitting; }
  int TriggerExitControl() const { return triggerExitControl; }

 private:
  engine::Collider* OwnTrigger() const;

  engine::Ref<PlayerManager> playerScript;
  bool isHitting = false;
  engine::Ref<engine::Collider> lastCollider;
  int triggerExitControl = 0;
};

}  // namespace game
