/*
 * Breaks and restores a wall in place. Crushing switches off the object's colliders and its
 * children's renderers, leaves debris and plays a sound; the pieces themselves are not destroyed,
 * so a reset only has to switch the same components on again. The hero's collision leads to a
 * crush, and to points, only while he rolls.
 */
#include "game/objects/DestructBlockManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerManager.h"

namespace game {

void DestructBlockManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("groundParticles", groundParticles);
  visitor.Field("audioSource", audioSource);
}

void DestructBlockManager::Start() {
  // Reset uses neither audio reference, so it can run before they are looked up.
  Reset();
  InitReferences();
}

void DestructBlockManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

void DestructBlockManager::SetColliderEnabled(bool enabled) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

void DestructBlockManager::Crush() {
  SetColliderEnabled(false);
  for (engine::Transform* piece : transform().Children()) {
    if (auto* renderer = piece->gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
    // Debris comes from each direct child, even one without a renderer, at that child's own
    // position.
    if (!groundParticles.Empty()) world().Instantiate(groundParticles, piece->Position(), engine::Quat::Identity());
  }
  if (audioManager) audioManager->PlaySound("WallBreak", source.Get(), true);
}

void DestructBlockManager::Reset() {
  SetColliderEnabled(true);
  for (engine::Transform* piece : transform().Children())
    if (auto* renderer = piece->gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(true);
}

void DestructBlockManager::SetPause(bool state) {
  for (engine::Transform* piece : transform().Children())
    if (auto* animator = piece->gameObject().GetComponent<engine::Animator>()) animator->SetSpeed(state ? 0.0f : 1.0f);
}

void DestructBlockManager::OnHeroCollision(PlayerManager& hero, const engine::Contact& /*contact*/) {
  if (hero.playerState != PlayerState::roll) return;
  Crush();
  // Points are given here and not in Crush, so a direct call to Crush scores nothing.
  LevelController()->IncreaseScore(heroScore);
}

}  // namespace game
