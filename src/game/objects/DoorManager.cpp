/*
 * Keeps the door's animation, colliders and open flag in step: Open and Reset each set all three
 * together. The colliders are off while the door is closed, and that is what holds back
 * OnHeroTrigger, which does not look at the flag itself. Reaching the door informs the hero first,
 * then adds the points, then completes the level.
 */
#include "game/objects/DoorManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerManager.h"

namespace game {

namespace {
engine::Animator* AnimatorOf(const engine::ObjectRef& object) {
  return object ? object->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void DoorManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("frame", frame);
  visitor.Field("light1", light1);
  visitor.Field("light2", light2);
  visitor.Field("light3", light3);
}

void DoorManager::Start() {
  // The animator must be found first, or Reset would skip "DoorClosed" without notice.
  InitReferences();
  Reset();
}

void DoorManager::InitReferences() {
  doorAnimator = gameObject().GetComponent<engine::Animator>();
  frameAnimator = AnimatorOf(frame);
  lightAnimator1 = AnimatorOf(light1);
  lightAnimator2 = AnimatorOf(light2);
  lightAnimator3 = AnimatorOf(light3);
}

void DoorManager::SetColliderEnabled(bool enabled) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

void DoorManager::Open() {
  if (doorAnimator) doorAnimator->Play("DoorOpen");
  SetColliderEnabled(true);
  open = true;
}

void DoorManager::Reset() {
  if (doorAnimator) doorAnimator->Play("DoorClosed");
  SetColliderEnabled(false);
  open = false;
}

void DoorManager::SetPause(bool state) {
  // The list holds pointers to the five references, and one without an animator is passed over.
  for (const auto* animator : {&doorAnimator, &frameAnimator, &lightAnimator1, &lightAnimator2, &lightAnimator3})
    if (*animator) (*animator)->SetSpeed(state ? 0.0f : 1.0f);
}

void DoorManager::OnHeroTrigger(PlayerManager& hero) {
  if (LevelPaused()) return;
  hero.ReachDoor();
  GameManager* level = LevelController();
  level->IncreaseScore(heroScore);
  level->CompleteLevel();
}

}  // namespace game
