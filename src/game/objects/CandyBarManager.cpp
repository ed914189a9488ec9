#include "game/objects/CandyBarManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"

namespace game {

void CandyBarManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("collectParticles", collectParticles);
  visitor.Field("audioSource", audioSource);
}

void CandyBarManager::Start() { InitReferences(); }

void CandyBarManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  candyAnimator = gameObject().GetComponent<engine::Animator>();
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

void CandyBarManager::SetPresent(bool present) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(present);
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(present);
}

void CandyBarManager::Disable() {
  SetPresent(false);
  if (!collectParticles.Empty()) {
    const engine::Vec3 p = transform().Position();
    world().Instantiate(collectParticles, {p.x, p.y, kCollectEffectDepth}, engine::Quat::Identity());
  }
  if (audioManager) audioManager->PlaySound("Candy", source.Get(), true);
}

void CandyBarManager::Reset() { SetPresent(true); }

void CandyBarManager::SetPause(bool state) {
  if (candyAnimator) candyAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

}  // namespace game
