/*
 * Throws a hero who enters the trigger in a set direction, which also decides at start how the
 * object is mirrored.
 */
#include "game/objects/ThrowerManager.h"

#include "engine/anim/Animator.h"
#include "game/player/PlayerManager.h"

namespace game {

void ThrowerManager::Fields(engine::FieldVisitor& visitor) { EnumField(visitor, "direction", direction); }

void ThrowerManager::Start() {
  InitReferences();
  InitDirection();
}

void ThrowerManager::InitReferences() { throwAnimator = gameObject().GetComponent<engine::Animator>(); }

void ThrowerManager::InitDirection() {
  if (direction != Direction::left) return;
  engine::Vec3 scale = transform().LocalScale();
  // Flips the sign and keeps the size, so 1.5 becomes -1.5; a second call would undo the
  // mirroring.
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
}

void ThrowerManager::SetPause(bool state) {
  if (throwAnimator) throwAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

void ThrowerManager::OnHeroTrigger(PlayerManager& hero) {
  if (hero.Teleporting()) return;
  hero.Throw(direction);
}

}  // namespace game
