/*
 * Runs on a single deadline, endAnimTime: Fade sets it, Update acts once it has passed, FixTimes
 * moves it by a pause and Reset clears it. The block object itself stays, so Reset can bring it
 * back.
 */
#include "game/objects/FadeBlockManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerManager.h"

namespace game {

void FadeBlockManager::Start() {
  // Fade counts from this member, so it must hold the clock even for a touch before the first
  // Update.
  time = WallClock();
  InitReferences();
  Reset();
}

void FadeBlockManager::InitReferences() {
  blockAnimator = gameObject().GetComponent<engine::Animator>();
  particles = gameObject().GetComponentInChildren<engine::ParticleSystem>();
}

void FadeBlockManager::SetColliderEnabled(bool enabled) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

void FadeBlockManager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  // This stays true after the deadline until Reset, so each unpaused frame repeats the same two
  // switch-offs.
  if (endAnimTime != 0 && endAnimTime <= time) {
    if (particles) particles->SetEmission(false);
    SetColliderEnabled(false);
  }
}

void FadeBlockManager::Fade() {
  if (blockAnimator) blockAnimator->Play("FadeBlockFade", true);
  if (particles) particles->SetEmission(true);
  // Touched at 10.0, the block goes at 10.6; another touch at 10.3 moves that to 10.9.
  endAnimTime = time + animDuration;
}

void FadeBlockManager::Reset() {
  if (blockAnimator) blockAnimator->Play("FadeBlockStill");
  SetColliderEnabled(true);
  endAnimTime = 0;
  if (particles) particles->SetEmission(false);
}

void FadeBlockManager::SetPause(bool state) {
  if (blockAnimator) blockAnimator->SetSpeed(state ? 0.0f : 1.0f);
  if (!particles) return;
  if (state) particles->Pause();
  else particles->Play();
}

void FadeBlockManager::FixTimes(float increment) {
  // 0 must stay 0: shifted by a pause it would read as a real deadline, and an untouched block
  // would lose its colliders.
  if (endAnimTime != 0) endAnimTime += increment;
}

void FadeBlockManager::OnHeroCollision(PlayerManager& hero, const engine::Contact& /*contact*/) {
  if (hero.Teleporting()) return;
  Fade();
}

}  // namespace game
