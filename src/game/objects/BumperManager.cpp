/*
 * Launches the hero on touch and times the bump animation with one deadline, set by StartBump and
 * checked in Update.
 */
#include "game/objects/BumperManager.h"

#include "engine/anim/Animator.h"
#include "game/player/PlayerManager.h"

namespace game {

void BumperManager::Fields(engine::FieldVisitor& visitor) { EnumField(visitor, "orientation", orientation); }

void BumperManager::Start() {
  time = WallClock();
  InitReferences();
}

void BumperManager::InitReferences() {
  bumpAnimator = gameObject().GetComponent<engine::Animator>();
}

void BumperManager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  // At rest the deadline is 0, so this holds on every unpaused frame and the rest animation is
  // asked for again.
  if (time >= bumpEndTime) StopBump();
}

void BumperManager::StartBump() {
  if (bumpAnimator) bumpAnimator->Play("BumperBump", true);
  // A touch at 5 ends the bump at 5.2; another at 5.1 moves the end to 5.3.
  bumpEndTime = time + bumpDuration;
}

void BumperManager::StopBump() {
  if (bumpAnimator) bumpAnimator->Play("BumperStop");
  bumpEndTime = 0;
}

void BumperManager::SetPause(bool /*state*/) {}

void BumperManager::FixTimes(float increment) { bumpEndTime += increment; }

void BumperManager::OnHeroTrigger(PlayerManager& hero) {
  if (hero.Teleporting()) return;
  StartBump();
  hero.Bump(orientation);
}

}  // namespace game
