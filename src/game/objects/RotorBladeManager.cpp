/*
 * Builds an arm and a blade from prefabs at start and keeps the hub that carries them turning. The
 * order in Start matters: InitReferences checks the hub and prefabs before they are used, InitArm
 * measures from the blade InitBlade made, and SetSortingLayer needs both parts. As children of the
 * hub they need no movement code of their own.
 */
#include "game/objects/RotorBladeManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void RotorBladeManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("bladeDistance", bladeDistance);
  visitor.Field("angularVelocity", angularVelocity);
  visitor.Field("body", body);
  visitor.Field("blade", blade);
  visitor.Field("arm", arm);
}

void RotorBladeManager::Start() {
  InitReferences();
  InitBlade();
  InitArm();
  SetSortingLayer();
  Reset();
}

void RotorBladeManager::InitReferences() {
  if (!body) FailData("body (the hub) is not set");
  bladeBody = body->GetComponent<engine::Rigidbody>();
  if (!bladeBody) FailData("the hub \"" + body->name + "\" has no Rigidbody");
  if (blade.Empty() || arm.Empty()) FailData("blade and arm must be set");
}

void RotorBladeManager::InitBlade() {
  const engine::Vec3 p = transform().Position();
  engine::GameObject& copy = world().Instantiate(blade, {p.x + bladeDistance, p.y, p.z}, engine::Quat::Identity());
  myBlade = &copy;
  copy.transform().SetParent(&body->transform(), true);
}

void RotorBladeManager::InitArm() {
  const engine::Vec3 p = transform().Position();
  const engine::Vec3 b = myBlade->transform().Position();
  // The arm's origin goes halfway: with this object at x 10 and a bladeDistance of 4, the blade
  // stands at 14 and the arm at 12.
  const engine::Vec3 middle = (p + b) / 2 + engine::Vec3{0, 0, armDepthRaise};
  engine::GameObject& copy = world().Instantiate(arm, middle, engine::Quat::Identity());
  bladeArm = &copy;
  // The difference keeps its sign, so 4 units give a scale of 12 and -4 units give -12.
  copy.transform().SetLocalScale({(b - p).x * armScalePerUnit, 1, 1});
  copy.transform().SetParent(&body->transform(), true);
}

void RotorBladeManager::SetSortingLayer() {
  for (engine::GameObject* part : {bladeArm.Get(), myBlade.Get()}) {
    engine::SpriteRenderer* renderer = part->GetComponent<engine::SpriteRenderer>();
    // The sprite may sit on a child of the prefab; a part without one is skipped.
    if (!renderer) renderer = part->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!renderer) continue;
    renderer->SetSortingLayer(partsSortingLayer);
    renderer->orderInLayer = partsOrderInLayer;
  }
}

void RotorBladeManager::Update() {
  if (LevelPaused()) return;
  UpdateRotation();
}

void RotorBladeManager::UpdateRotation() {
  // Written again each unpaused frame, which restarts the spin after SetPause or Reset has zeroed
  // it.
  if (bladeBody) bladeBody->SetAngularVelocity({0, 0, angularVelocity});
}

void RotorBladeManager::SetPause(bool state) {
  if (!state || !bladeBody) return;
  bladeBody->SetVelocity({});
  bladeBody->SetAngularVelocity({});
}

void RotorBladeManager::Reset() {
  if (!bladeBody) return;
  bladeBody->SetVelocity({});
  bladeBody->SetAngularVelocity({});
  // Zero velocity does not undo the angle already turned, so the rotation is set back too.
  body->transform().SetRotation(engine::Quat::Identity());
}

}  // namespace game
