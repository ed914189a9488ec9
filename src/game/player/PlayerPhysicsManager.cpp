#include "game/player/PlayerPhysicsManager.h"

#include <algorithm>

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

bool PlayerPhysicsManager::DropGone() {
  return std::erase_if(inside, [](const engine::Ref<engine::Collider>& c) { return !c || !c->IsActiveAndEnabled(); }) > 0;
}

void PlayerPhysicsManager::Update() {
  if (playerScript && playerScript->playerState == PlayerState::die) {
    lastCollider = nullptr;
    inside.clear();
    isHitting = false;
  }
  if (!lastCollider) return;
  // A block that fades or breaks under the hero stops counting at once; under
  // his feet, one beside it that is still there goes on counting.
  const bool gone = DropGone();
  if (!isHitting) {
  } else if (HoldsOverSeams()) {
    if (gone) isHitting = !inside.empty();
  } else if (!lastCollider->IsActiveAndEnabled()) {
    isHitting = false;
  }
  if (debug) engine::Log::Info(isHitting ? "is Hitting" : "not Hitting");
}

bool PlayerPhysicsManager::HeroFrozen() const { return playerScript && playerScript->fixedPaused; }

void PlayerPhysicsManager::FixedUpdate() {
  if (HeroFrozen()) return;
  ReArm();
  // What came in while the hero stood frozen by a pause came in the step after
  // the pause began: it counts from this step, the first he moves in again, as
  // it would have with no pause (after this step's ground decision).
  std::vector<Held> pending = std::move(held);
  held.clear();
  for (const Held& event : pending)
    if (event.other) event.enter ? Enter(*event.other) : Exit(*event.other);
}

void PlayerPhysicsManager::ReArm() {
  if (triggerExitControl >= kReArmToggles || isHitting || type != PlayerPhysicsMgrType::bottom) return;
  if (playerScript && playerScript->playerState == PlayerState::die) return;
  engine::Collider* trigger = OwnTrigger();
  trigger->SetEnabled(!trigger->IsEnabled());
  inside.clear();  // a trigger switched off forgets its contacts; switched on, it reports them again
  ++triggerExitControl;
}

void PlayerPhysicsManager::OnTriggerEnter(const engine::Contact& contact) {
  if (contact.collider != OwnTrigger()) return;  // another sensor of the same body
  if (HeroFrozen()) held.push_back({true, contact.otherCollider});
  else Enter(*contact.otherCollider);
}

void PlayerPhysicsManager::OnTriggerExit(const engine::Contact& contact) {
  if (contact.collider != OwnTrigger()) return;
  if (HeroFrozen()) held.push_back({false, contact.otherCollider});
  else Exit(*contact.otherCollider);
}

void PlayerPhysicsManager::Enter(engine::Collider& other) {
  isHitting = true;
  lastCollider = &other;
  if (std::find(inside.begin(), inside.end(), lastCollider) == inside.end()) inside.push_back(lastCollider);
}

void PlayerPhysicsManager::Exit(engine::Collider& other) {
  lastCollider = &other;
  std::erase(inside, lastCollider);
  DropGone();
  isHitting = HoldsOverSeams() && !inside.empty();
  if (!isHitting) triggerExitControl = 0;
}

}  // namespace game
