/*
 * Spins a saw and, if it is dynamic, carries it to and fro. Start lays the path from the object's
 * current position, so this must happen before the first movement. The Shuttle works out each
 * step, while the current direction is kept here and handed to it every time.
 */
#include "game/objects/SawBladeManager.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void SawBladeManager::Fields(engine::FieldVisitor& visitor) {
  EnumField(visitor, "bladeSize", bladeSize);
  visitor.Field("dynamic", dynamic);
  EnumField(visitor, "direction", direction);
  visitor.Field("speed", speed);
  visitor.Field("length", length);
}

void SawBladeManager::Start() {
  InitReferences();
  InitVelocity();
  if (dynamic) InitValues();
}

void SawBladeManager::InitReferences() {
  body = gameObject().GetComponent<engine::Rigidbody>();
  if (!body) FailData("a saw blade needs a Rigidbody on its object");
}

void SawBladeManager::InitVelocity() {
  float rate = 0;  // a size outside the four leaves the blade still
  switch (bladeSize) {
    case Size::tiny: rate = tinyAngularVelocity; break;
    case Size::small: rate = smallAngularVelocity; break;
    case Size::medium: rate = mediumAngularVelocity; break;
    case Size::big: rate = bigAngularVelocity; break;
  }
  angularVelocity = {0, 0, rate};
}

void SawBladeManager::InitValues() { path.Lay(transform().Position(), direction, length); }

void SawBladeManager::Update() {
  if (LevelPaused()) return;
  body->SetAngularVelocity(angularVelocity);
  if (dynamic) UpdateMovement();
}

void SawBladeManager::UpdateMovement() {
  const Shuttle::Move move = path.Step(transform().Position(), direction, speed * world().time.deltaTime);
  // The reversed direction is what the next frame's Step receives; this frame's position is
  // already worked out.
  if (move.turns) SwitchDirection();
  transform().SetPosition(move.position);
}

void SawBladeManager::SwitchDirection() { direction = Shuttle::Reversed(direction); }

void SawBladeManager::SetPause(bool state) {
  // Only the spin needs stopping, since the body would keep its velocity; travel halts by itself
  // when Update returns early.
  if (state && body) body->SetAngularVelocity({});
}

void SawBladeManager::Reset() {
  // A blade that is not dynamic never laid a path, so it has no stored start to return to.
  if (!dynamic) return;
  transform().SetPosition(path.StartPosition());
  direction = path.StartDirection();
}

}  // namespace game
