/*
 * Drives a boss that only ever sets itself an upward velocity, and ends it after three hits. Start
 * fetches the body and animator and records the start position; Update then runs either
 * UpdateVelocity or, once `dying` is set, UpdateDie from BossLife. Contacts arrive through
 * BossLife, which calls Hit or StartDie, and Reset undoes what StartDie changed.
 */
#include "game/enemies/Boss03Manager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LevelHero.h"

namespace game {

void Boss03Manager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("explodeParticles", explodeParticles);
  visitor.Field("bossCharacter", bossCharacter);
}

void Boss03Manager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
}

void Boss03Manager::InitReferences() {
  FindGameAndHero();
  body = gameObject().GetComponent<engine::Rigidbody>();
  if (!body) FailData("the boss needs a Rigidbody on its own object");
  if (!bossCharacter || !(animator = bossCharacter->GetComponent<engine::Animator>()))
    FailData("bossCharacter is not set to an object with an Animator");
}

void Boss03Manager::InitValues() {
  initPosition = transform().Position();
  hits = startHits;
  dying = false;
  bossHarm = OnOff::on;
  animator->SetSpeed(1);
}

void Boss03Manager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  if (dying) UpdateDie();
  else UpdateVelocity();
}

void Boss03Manager::UpdateVelocity() {
  // A hero level with the boss counts as above it. When the hero is lower no velocity is set at
  // all, so the body keeps whatever motion it has; nothing here sends it down.
  if (playerManager->transform().Position().y >= transform().Position().y) body->SetVelocity({0, bodyVelocity, 0});
}

void Boss03Manager::ResetVelocity() {
  if (!body) return;
  body->SetVelocity({});
  body->SetAngularVelocity({});
}

void Boss03Manager::Hit() {
  if (bossHarm != OnOff::on) return;
  --hits;
  // Testing for exactly zero starts the death once: a bomb that lands during the explosions takes
  // `hits` to -1 and does not call StartDie again.
  if (hits == 0) StartDie();
}

void Boss03Manager::StartDie() {
  if (!body) return;  // not started yet
  ResetVelocity();
  body->SetKinematic(true);
  dying = true;
  animator->SetSpeed(0);  // the figure freezes while it explodes
}

void Boss03Manager::SetPause(bool state) {
  if (!animator) return;  // not started yet
  if (state) {
    animator->SetSpeed(0);
    // The velocity is dropped, not stored. Update sets it again on the first unpaused frame in
    // which the hero is at the boss's height or above.
    ResetVelocity();
  } else if (!dying) {
    animator->SetSpeed(1);
  }
}

void Boss03Manager::Reset() {
  if (!body) return;  // not started yet: it is in its start state
  ResetLife();
  // StartDie left the body kinematic; it has to be dynamic again for the velocities set by
  // UpdateVelocity to move it.
  body->SetKinematic(false);
  bossHarm = OnOff::on;
  animator->SetSpeed(1);
  ResetVelocity();
  transform().SetPosition(initPosition);
}

}  // namespace game
