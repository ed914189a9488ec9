/*
 * Common base for things the hero collects. Disable hides the object instead of destroying it, so
 * Reset can bring the same object back through SetPresent; derived classes supply the sound's
 * name.
 */
#include "game/objects/PickUpManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"

namespace game {

void PickUpManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("collectParticles", collectParticles);
  visitor.Field("audioSource", audioSource);
}

void PickUpManager::Start() { InitReferences(); }

void PickUpManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  animator = gameObject().GetComponent<engine::Animator>();
  // A linked object takes precedence, and there is no falling back to this object's own
  // AudioSource if the linked one has none.
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

void PickUpManager::SetPresent(bool present) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(present);
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(present);
}

void PickUpManager::Disable() {
  SetPresent(false);
  if (!collectParticles.Empty()) {
    const engine::Vec3 p = transform().Position();
    // Only x and y follow the pick-up: taken at (4, 2, 1), it spawns the effect at (4, 2, -5).
    world().Instantiate(collectParticles, {p.x, p.y, kCollectEffectDepth}, engine::Quat::Identity());
  }
  if (audioManager) audioManager->PlaySound(PickUpSound(), source.Get(), true);
}

void PickUpManager::Reset() { SetPresent(true); }

void PickUpManager::SetPause(bool state) {
  if (animator) animator->SetSpeed(state ? 0.0f : 1.0f);
}

}  // namespace game
