/*
 * Looks up its animator in Awake and again in Start; a pause sets that animator's speed to 0 until
 * play resumes.
 */
#include "game/objects/LaserBeamManager.h"

#include "engine/anim/Animator.h"

namespace game {

void LaserBeamManager::Awake() { beamAnimator = gameObject().GetComponent<engine::Animator>(); }

void LaserBeamManager::Start() { beamAnimator = gameObject().GetComponent<engine::Animator>(); }

void LaserBeamManager::SetPause(bool state) {
  if (beamAnimator) beamAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

}  // namespace game
