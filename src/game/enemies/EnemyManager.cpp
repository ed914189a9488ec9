#include "game/enemies/EnemyManager.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerManager.h"

namespace game {

void EnemyManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("bullseye", bullseye);
  visitor.Field("smokeParticles", smokeParticles);
  visitor.Field("exploderParticles", exploderParticles);
  visitor.Field("isAlive", isAlive);
  visitor.Field("destroyAtReset", destroyAtReset);
  EnumField(visitor, "enemyType", enemyType);
  EnumField(visitor, "harm", harm);
}

void EnemyManager::Start() {
  InitReferences();
  HideBullseye();
}

void EnemyManager::InitReferences() {
  playerManager = FindWithTag<PlayerManager>("Player");
  if (bullseye) bullseyeRenderer = bullseye->GetComponent<engine::SpriteRenderer>();
}

void EnemyManager::ShowBullseye() {
  if (bullseyeRenderer) bullseyeRenderer->SetEnabled(true);
}

void EnemyManager::HideBullseye() {
  if (bullseyeRenderer) bullseyeRenderer->SetEnabled(false);
}

bool EnemyManager::BullseyeShown() const { return bullseyeRenderer && bullseyeRenderer->IsEnabled(); }

void EnemyManager::SetBodyPresent(bool present) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(present);
  if (enemyType == EnemyType::boss) return;  // the cabin's picture belongs to the boss
  for (engine::SpriteRenderer* renderer : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (renderer != bullseyeRenderer.Get()) renderer->SetEnabled(present);
}

void EnemyManager::Spawn(const engine::PrefabRef& effect) {
  if (!effect.Empty()) world().Instantiate(effect, transform().Position(), engine::Quat::Identity());
}

void EnemyManager::Kill(bool playerCollision) {
  HideBullseye();
  SetBodyPresent(false);
  isAlive = false;
  if (enemyType == EnemyType::exploder && playerCollision) {
    Spawn(exploderParticles);
    if (playerManager) playerManager->Hit(1, false);
  } else {
    Spawn(smokeParticles);
  }
}

void EnemyManager::HitBoss() { Spawn(smokeParticles); }

void EnemyManager::Reset() {
  if (destroyAtReset) {
    world().Destroy(gameObject());
    return;
  }
  HideBullseye();
  SetBodyPresent(true);
  isAlive = true;
}

}  // namespace game
