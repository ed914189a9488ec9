/*
 * Finds its animator once at start; a drill without one simply ignores pauses.
 */
#include "game/objects/DrillManager.h"

#include "engine/anim/Animator.h"

namespace game {

void DrillManager::Start() { drillAnimator = gameObject().GetComponent<engine::Animator>(); }

void DrillManager::SetPause(bool state) {
  if (drillAnimator) drillAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

}  // namespace game
