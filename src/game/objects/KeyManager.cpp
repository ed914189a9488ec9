#include "game/objects/KeyManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"

namespace game {

void KeyManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("collectParticles", collectParticles);
  visitor.Field("audioSource", audioSource);
}

void KeyManager::Start() { InitReferences(); }

void KeyManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  keyAnimator = gameObject().GetComponent<engine::Animator>();
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

void KeyManager::SetPresent(bool present) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(present);
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(present);
}

void KeyManager::Disable() {
  SetPresent(false);
  if (!collectParticles.Empty()) {
    const engine::Vec3 p = transform().Position();
    world().Instantiate(collectParticles, {p.x, p.y, kCollectEffectDepth}, engine::Quat::Identity());
  }
  if (audioManager) audioManager->PlaySound("Key", source.Get(), true);
}

void KeyManager::Reset() { SetPresent(true); }

void KeyManager::SetPause(bool state) {
  if (keyAnimator) keyAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

}  // namespace game
