/*
 * Drops bombs by comparing two deadlines, the next drop and the end of the open animation, with
 * the time stored at the start of each Update. A deadline of 0 is not armed, and FixTimes moves
 * the armed ones.
 */
#include "game/objects/BombGenManager.h"

#include "engine/anim/Animator.h"

namespace game {

void BombGenManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("bomb", bomb);
  EnumField(visitor, "direction", direction);
  visitor.Field("waitDuration", waitDuration);
}

void BombGenManager::Start() {
  time = WallClock();
  InitReferences();
  if (waitDuration != 0) waitEndTime = time + waitDuration;
}

void BombGenManager::InitReferences() {
  bombGenAnimator = gameObject().GetComponent<engine::Animator>();
  if (bomb.Empty()) FailData("bomb is not set");
}

void BombGenManager::Update() {
  // Stored before the pause check, so a Reset during a pause still counts its wait from a current
  // time.
  time = WallClock();
  if (LevelPaused()) return;
  if (waitEndTime != 0) UpdateShooting();
  UpdateSprite();
}

void BombGenManager::UpdateShooting() {
  if (time < waitEndTime) return;
  Shoot();
  // Counts from the frame that noticed the deadline: with a wait of 2, a drop due at 10 but made
  // at 10.03 is followed by one at 12.03. A long frame therefore gives one drop, not several.
  if (waitDuration != 0) waitEndTime = time + waitDuration;
}

void BombGenManager::Shoot() {
  if (bombGenAnimator) bombGenAnimator->Play("BombGenActive");
  openEndTime = time + openDuration;
  const engine::Vec3 at = transform().Position() - engine::Vec3{0, 0, dropDepth};
  world().Instantiate(bomb, at, engine::Quat::Identity());
}

void BombGenManager::UpdateSprite() {
  // With nothing open the deadline is 0, so the idle state is asked for every frame (a no-op once it shows).
  if (time < openEndTime) return;
  if (bombGenAnimator) bombGenAnimator->Play("BombGenIdle");
  openEndTime = 0;
}

void BombGenManager::FixTimes(float increment) {
  if (waitEndTime != 0) waitEndTime += increment;
  if (openEndTime != 0) openEndTime += increment;
}

void BombGenManager::Reset() {
  if (waitDuration != 0) waitEndTime = time + waitDuration;
}

void BombGenManager::SetPause(bool state) {
  if (bombGenAnimator) bombGenAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

}  // namespace game
