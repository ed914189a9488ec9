#include "game/objects/LavaManager.h"

#include "engine/anim/Animator.h"
#include "game/core/GameManager.h"

namespace game {

void LavaManager::Fields(engine::FieldVisitor& visitor) { visitor.Field("speed", speed); }

void LavaManager::Start() {
  InitReferences();
  InitPosition();
}

void LavaManager::InitReferences() { gameManager = FindWithTag<GameManager>("GameManager"); }

void LavaManager::InitPosition() {
  initPosition = transform().Position();
  targetPosition = initPosition + engine::Vec3{0, riseHeight, 0};
}

void LavaManager::Update() {
  if (gameManager && gameManager->GetPause()) return;
  UpdateMovement();
}

void LavaManager::UpdateMovement() {
  const engine::Vec3 next =
      engine::Vec3::MoveTowards(transform().Position(), targetPosition, speed * world().time.deltaTime);
  transform().SetPosition(next);
}

void LavaManager::Reset() { transform().SetPosition(initPosition); }

void LavaManager::SetPause(bool state) {
  for (engine::Transform* child : transform().Children()) {
    if (child->gameObject().name != animatedChildName) continue;
    if (auto* animator = child->gameObject().GetComponent<engine::Animator>()) animator->SetSpeed(state ? 0.0f : 1.0f);
  }
}

}  // namespace game
