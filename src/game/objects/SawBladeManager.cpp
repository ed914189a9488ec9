#include "game/objects/SawBladeManager.h"

#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

bool SamePoint(engine::Vec3 a, engine::Vec3 b) {
  return engine::Vec3::Distance(a, b) < SawBladeManager::samePointDistance;
}

}  // namespace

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

void SawBladeManager::InitValues() {
  startDirection = direction;
  startPosition = endPosition = transform().Position();
  switch (direction) {
    case Direction::right: endPosition.x += length; break;
    case Direction::left: endPosition.x -= length; break;
    case Direction::up: endPosition.y += length; break;
    case Direction::down: endPosition.y -= length; break;
  }
}

void SawBladeManager::Update() {
  if (LevelPaused()) return;
  body->SetAngularVelocity(angularVelocity);
  if (dynamic) UpdateMovement();
}

void SawBladeManager::UpdateMovement() {
  const engine::Vec3 p = transform().Position();
  // Always measured against the end point: once the blade has turned at the end
  // the test fails for good and it heads home, until it turns at home again.
  bool towardsEnd = false;
  switch (direction) {
    case Direction::right: towardsEnd = p.x < endPosition.x; break;
    case Direction::left: towardsEnd = p.x > endPosition.x; break;
    case Direction::up: towardsEnd = p.y < endPosition.y; break;
    case Direction::down: towardsEnd = p.y > endPosition.y; break;
  }
  const engine::Vec3 target = towardsEnd ? endPosition : startPosition;
  const engine::Vec3 next = engine::Vec3::MoveTowards(p, target, speed * world().time.deltaTime);
  if (SamePoint(next, startPosition) || SamePoint(next, endPosition)) SwitchDirection();
  transform().SetPosition(next);
}

void SawBladeManager::SwitchDirection() {
  switch (direction) {
    case Direction::right: direction = Direction::left; break;
    case Direction::left: direction = Direction::right; break;
    case Direction::up: direction = Direction::down; break;
    case Direction::down: direction = Direction::up; break;
  }
}

void SawBladeManager::SetPause(bool state) {
  if (state && body) body->SetAngularVelocity({});
}

void SawBladeManager::Reset() {
  if (!dynamic) return;
  transform().SetPosition(startPosition);
  direction = startDirection;
}

}  // namespace game
