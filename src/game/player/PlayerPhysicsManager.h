#pragma once
#include <vector>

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
// is inside it: it keeps every collider that entered and has not left, so
// leaving one of two flush blocks (a row of crumbly blocks, each a box of its
// own) does not lose the ground or the wall for a step. A `top` sensor never
// reports a hit; the `bottom` sensor re-arms itself after each exit that
// leaves it empty (off for one step, on the next), so ground that is still, or
// newly, inside it is reported again. While a pause freezes the hero, what
// enters and leaves is held and counted from his first step after it, and the
// re-arm waits, so that a pause gives back the run as it was.
class PlayerPhysicsManager : public Base {
 public:
  PlayerPhysicsMgrType type = PlayerPhysicsMgrType::bottom;  // scene data
  bool debug = false;                                        // scene data: log the state every frame

  std::string_view TypeName() const override { return "PlayerPhysicsManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  // Sensor upkeep.
  void Update() override;
  // Ground re-arm (bottom sensor only); what came while the hero was frozen counts from here.
  void FixedUpdate() override;
  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnTriggerExit(const engine::Contact& contact) override;

  // False for a `top` sensor, without a hero, and while the hero appears or dies.
  bool IsHitting() const;
  bool RawHitting() const { return isHitting; }
  int TriggerExitControl() const { return triggerExitControl; }

 private:
  struct Held {
    bool enter;
    engine::Ref<engine::Collider> other;
  };

  engine::Collider* OwnTrigger() const;
  bool HeroFrozen() const;
  void ReArm();
  void Enter(engine::Collider& other);
  void Exit(engine::Collider& other);
  // Drops what has gone (faded, broken, destroyed) from `inside`; true if something was dropped.
  bool DropGone();
  // Only the ground is held over a seam; the wall sensors follow the last enter or exit.
  bool HoldsOverSeams() const { return type == PlayerPhysicsMgrType::bottom; }

  engine::Ref<PlayerManager> playerScript;
  bool isHitting = false;
  engine::Ref<engine::Collider> lastCollider;
  std::vector<engine::Ref<engine::Collider>> inside;  // in the trigger now, in order of entry
  std::vector<Held> held;                             // come and gone while the hero was frozen
  int triggerExitControl = 0;
};

}  // namespace game
