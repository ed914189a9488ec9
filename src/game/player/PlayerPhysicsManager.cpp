#include "game/player/PlayerPhysicsManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "game/player/PlayerManager.h"

namespace game {

namespace {
constexpr int kReArmToggles = 2;  // off in one step, on again in the next
}

void PlayerPhysicsManager::Fields(engine::FieldVisitor& visitor) {
  EnumField(visitor, "type", type);
  visitor.Field("debug", debug);
}

void PlayerPhysicsManager::Start() {
  playerScript = FindWithTag<PlayerManager>("Player");
  if (!OwnTrigger()) FailData("a sensor needs a trigger collider on its own object");
}

engine::Collider* PlayerPhysicsManager::OwnTrigger() const { return gameObject().GetComponent<engine::Collider>(); }

bool PlayerPhysicsManager::IsHitting() const {
  if (type == PlayerPhysicsMgrType::top || !playerScript) return false;
  const PlayerState state = playerScript->playerState;
  if (state == PlayerState::appear || state == PlayerState::die) return false;
  return isHitting;
}

void PlayerPhysicsManager::Update() {
  if (playerScript && playerScript->playerState == PlayerState::die) {
    lastCollider = nullptr;
    isHitting = false;
  }
  if (!lastCollider) return;
  // A block that fades or breaks under the hero stops counting at once.
  if (isHitting && !lastCollider->IsActiveAndEnabled()) isHitting = false;
  if (debug) engine::Log::Info(isHitting ? "is Hitting" : "not Hitting");
}

void PlayerPhysicsManager::FixedUpdate() {
  if (triggerExitControl >= kReArmToggles || isHitting || type != PlayerPhysicsMgrType::bottom) return;
  if (playerScript && playerScript->playerState == PlayerState::die) return;
  engine::Collider* trigger = OwnTrigger();
  trigger->SetEnabled(!trigger->IsEnabled());
  ++triggerExitControl;
}

void PlayerPhysicsManager::OnTriggerEnter(const engine::Contact& contact) {
  if (contact.collider != OwnTrigger()) return;  // another sensor of the same body
  isHitting = true;
  lastCollider = contact.otherCollider;
}

void PlayerPhysicsManager::OnTriggerExit(const engine::Contact& contact) {
  if (contact.collider != OwnTrigger()) return;
  isHitting = false;
  lastCollider = contact.otherCollider;
  triggerExitControl = 0;
}

}  // namespace game
