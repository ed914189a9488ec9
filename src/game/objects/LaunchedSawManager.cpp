/*
 * Moves a saw by giving its body a velocity once and leaving the motion to physics; Update only
 * watches the short idle time. InitVelocity starts the flight, a terrain contact after the idle
 * time ends it by destroying the object, and a pause stores the motion and gives it back.
 */
#include "game/objects/LaunchedSawManager.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void LaunchedSawManager::Fields(engine::FieldVisitor& visitor) { visitor.Field("metalParticles", metalParticles); }

void LaunchedSawManager::Start() {
  // InitIdle counts from this value, so the clock is read first.
  time = WallClock();
  InitIdle();
}

void LaunchedSawManager::InitIdle() { idleEndTime = time + idleDuration; }

engine::Rigidbody& LaunchedSawManager::Body() {
  // Looked up on first use, so InitVelocity works even when the launcher calls it before Start has
  // run.
  if (!body) body = gameObject().GetComponent<engine::Rigidbody>();
  if (!body) FailData("a launched saw needs a Rigidbody on its object");
  return *body;
}

void LaunchedSawManager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  CheckIdle();
}

void LaunchedSawManager::CheckIdle() {
  if (time >= idleEndTime) isIdle = false;
}

void LaunchedSawManager::InitVelocity(engine::Quat rotation, Direction newDirection, float newVelocity,
                                      bool newVectorDirection) {
  direction = newDirection;
  velocity = newVelocity;
  engine::Rigidbody& rb = Body();
  if (newVectorDirection) {
    vectorDirection = true;
    vectorDirectionRotation = rotation;
    transform().SetRotation(rotation);
    // With a rotation of 90 degrees about z and a velocity of 5 this gives (0, 5, 0).
    rb.SetVelocity(transform().Rotation().Rotate({1, 0, 0}) * velocity);
  } else {
    switch (direction) {
      case Direction::right: rb.SetVelocity({velocity, 0, 0}); break;
      case Direction::left: rb.SetVelocity({-velocity, 0, 0}); break;
      case Direction::up: rb.SetVelocity({0, velocity, 0}); break;
      case Direction::down: rb.SetVelocity({0, -velocity, 0}); break;
    }
  }
  rb.SetAngularVelocity({0, 0, angularVelocity});
}

void LaunchedSawManager::OnTriggerEnter(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->tag == "Terrain")
    HandleTerrainCollision(CollisionType::enter, *contact.otherCollider);
}

void LaunchedSawManager::HandleTerrainCollision(CollisionType /*collisionType*/, engine::Collider& /*collider*/) {
  // A contact during the idle time is dropped, not kept for later.
  if (isIdle) return;
  if (!metalParticles.Empty()) world().Instantiate(metalParticles, transform().Position(), engine::Quat::Identity());
  world().Destroy(gameObject());
}

void LaunchedSawManager::SetPause(bool state) {
  engine::Rigidbody& rb = Body();
  if (state) {
    // The motion must be saved before the body is stopped. Calls have to alternate: a second pause
    // in a row would save zeros over the real motion.
    prePauseVelocity = rb.Velocity();
    prePauseAngularVelocity = rb.AngularVelocity();
    rb.SetVelocity({});
    rb.SetAngularVelocity({});
  } else {
    rb.SetVelocity(prePauseVelocity);
    rb.SetAngularVelocity(prePauseAngularVelocity);
  }
}

// An idle end at 10.05 becomes 12.05 after a pause of 2 seconds, so the saw keeps its remaining
// idle time.
void LaunchedSawManager::FixTimes(float increment) { idleEndTime += increment; }

}  // namespace game
