/*
 * Resizes an object's children once at start, then moves the object upward in every unpaused
 * frame. InitPosition stores the placed position, from which both the target of the climb and the
 * return point of Reset come, so it has to run before the first movement.
 */
#include "game/objects/LavaManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void LavaManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("speed", speed);
  visitor.Field("width", width);
  visitor.Field("depth", depth);
}

void LavaManager::Start() {
  InitPosition();
  InitShape();
}

void LavaManager::InitPosition() {
  initPosition = transform().Position();
  targetPosition = initPosition + engine::Vec3{0, riseHeight, 0};
}

void LavaManager::InitShape() {
  for (engine::Transform* child : transform().Children()) {
    engine::GameObject& part = child->gameObject();
    auto* renderer = part.GetComponent<engine::SpriteRenderer>();
    auto* collider = part.GetComponent<engine::BoxCollider>();
    if (width > 0) {
      if (renderer) renderer->size.x = width;
      if (collider) collider->size.x = width;
    }
    // The deadly body hangs below the surface: it is the part with a collider.
    if (depth > 0 && collider) {
      if (renderer) renderer->size.y = depth;
      collider->size.y = depth;
      engine::Vec3 at = child->LocalPosition();
      // Half the depth downwards puts a centred part's top edge at the parent's origin: a depth of
      // 6 gives y = -3, and the part spans 0 to -6.
      child->SetLocalPosition({at.x, -depth / 2, at.z});
    }
  }
}

void LavaManager::Update() {
  if (LevelPaused()) return;
  UpdateMovement();
}

void LavaManager::UpdateMovement() {
  // The step is speed times frame time, so speed 2 over 0.02 s moves 0.04 units; a step longer
  // than the remaining way ends on the target.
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
