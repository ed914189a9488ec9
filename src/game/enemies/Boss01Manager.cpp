/*
 * Drives a boss that chases the hero along x while its cannon turns to follow. Each unpaused frame
 * either advances the death or updates the cannon and then the body. Start must have found the
 * body and the cannon's launcher first, and StartDie, Reset and ResetPhysics return early without
 * a body. Dying makes the body kinematic, and Reset makes it dynamic again and returns it to the
 * position recorded at Start.
 */
#include "game/enemies/Boss01Manager.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LevelHero.h"
#include "game/objects/SawCapManager.h"

namespace game {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

void Boss01Manager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("wheel", wheel);
  visitor.Field("cannon", cannon);
  visitor.Field("explodeParticles", explodeParticles);
}

void Boss01Manager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
}

void Boss01Manager::InitReferences() {
  FindGameAndHero();
  body = gameObject().GetComponent<engine::Rigidbody>();
  if (!body) FailData("the boss needs a Rigidbody on its own object");
  if (!wheel) FailData("wheel is not set");
  if (!cannon) FailData("cannon is not set");
  cannonLauncher = cannon->GetComponent<SawCapManager>();
  if (!cannonLauncher) FailData("cannon \"" + cannon->name + "\" has no SawCapManager");
}

void Boss01Manager::InitValues() {
  initPosition = transform().Position();
  hits = startHits;
  dying = false;
  bossHarm = OnOff::on;
}

void Boss01Manager::Update() {
  // The clock is refreshed even while paused, before the early return.
  time = WallClock();
  if (LevelPaused()) return;
  if (dying) {
    UpdateDie();
    return;
  }
  UpdateCannon();
  UpdatePhysics();
}

void Boss01Manager::UpdatePhysics() {
  const float bossX = transform().Position().x;
  const float heroX = playerManager->transform().Position().x;
  float factor = 1;
  // With the boss at x 0, a hero at 25 gives 20 * 1.2 = 24 units per second, at 4 or behind the
  // boss 20 * 0.5 = 10, and in between 20. A dying hero also gives the faster speed.
  if (bossX + escapedDistance < heroX || playerManager->GetPlayerState() == PlayerState::die) factor = escapedFactor;
  else if (heroX <= bossX + caughtUpDistance) factor = caughtUpFactor;
  const engine::Vec3 v = body->Velocity();
  // The vertical speed is overwritten every frame, so the fall stays at a constant 10 units per
  // second and does not accelerate.
  body->SetVelocity({bodyVelocity * factor, gravity, v.z * factor});
  engine::Transform& wheelTransform = wheel->transform();
  wheelTransform.SetLocalRotation(wheelTransform.LocalRotation() * engine::Quat::FromZ(wheelAngularVelocity));
}

void Boss01Manager::UpdateCannon() {
  engine::Transform& cannonTransform = cannon->transform();
  const engine::Vec3 d = playerManager->transform().Position() - cannonTransform.Position();
  const float angle = std::atan2(d.y + aimAbove, d.x);
  // The cannon keeps its rotation while the hero is dying or until the launcher's wait time has
  // passed.
  if (playerManager->GetPlayerState() == PlayerState::die || time < cannonLauncher->rotateWaitEndTime) return;
  // A frame of 0.02 s turns 10 * 0.02 = 0.2 of the way. The clamp stops overshoot when a frame
  // lasts longer than 0.1 s.
  const float t = std::clamp(aimTurnSpeed * world().time.deltaTime, 0.0f, 1.0f);
  cannonTransform.SetRotation(engine::Quat::Nlerp(cannonTransform.Rotation(), engine::Quat::FromZ(angle * kDegreesPerRadian), t));
}

void Boss01Manager::ResetPhysics() {
  // A kinematic body is skipped, so the order matters to callers: StartDie resets before switching
  // to kinematic, and Reset switches back before resetting.
  if (!body || body->IsKinematic()) return;
  body->SetVelocity({});
  body->SetAngularVelocity({});
  wheel->transform().SetLocalRotation(engine::Quat::Identity());
}

void Boss01Manager::Hit() {
  if (bossHarm != OnOff::on) return;
  --hits;
  // Tests for exactly zero, so further hits that push the count below zero do not start the death
  // again.
  if (hits == 0) StartDie();
}

void Boss01Manager::StartDie() {
  if (!body) return;  // not started yet
  ResetPhysics();
  body->SetKinematic(true);
  dying = true;
}

void Boss01Manager::HandleBombCollision(CollisionType /*kind*/, engine::GameObject& /*bomb*/) {}

void Boss01Manager::SetPause(bool state) {
  if (state) ResetPhysics();  // the next unpaused frame sets the velocity again
}

void Boss01Manager::Reset() {
  if (!body) return;  // not started yet: it is in its start state
  ResetLife();
  body->SetKinematic(false);
  bossHarm = OnOff::on;
  transform().SetPosition(initPosition);
  ResetPhysics();
}

}  // namespace game
