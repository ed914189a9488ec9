/*
 * Keeps a gate's animation, colliders and sound in line with one on/off state. Start, Switch and
 * Reset settle that state first and then hand over to UpdateState, so a new way of changing the
 * gate should end there too.
 */
#include "game/objects/BarrierManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"

namespace game {

void BarrierManager::Fields(engine::FieldVisitor& visitor) {
  EnumField(visitor, "state", state);
  visitor.Field("audioSource", audioSource);
}

void BarrierManager::Start() {
  InitReferences();
  InitValues();
  UpdateState(true);
}

void BarrierManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  barrierAnimator = gameObject().GetComponent<engine::Animator>();
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

// Must run before the first Switch, since this copy is what Reset goes back to.
void BarrierManager::InitValues() { initState = state; }

void BarrierManager::Switch() {
  state = state == OnOff::on ? OnOff::off : OnOff::on;
  UpdateState(true);
}

void BarrierManager::Reset() {
  state = initState;
  UpdateState(false);
}

void BarrierManager::SetColliderEnabled(bool enabled) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

// Sets the parts outright instead of flipping them, so a repeat with the same state changes
// nothing but the sound.
void BarrierManager::UpdateState(bool audio) {
  const bool closed = state == OnOff::on;
  if (barrierAnimator) barrierAnimator->Play(closed ? "BarrierClose" : "BarrierOpen");
  SetColliderEnabled(closed);
  if (audio && audioManager) audioManager->PlaySound(closed ? "DoorClose" : "DoorOpen", source.Get(), true);
}

}  // namespace game
