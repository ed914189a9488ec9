/*
 * Steers a boss up and down after the hero by setting its Rigidbody's velocity, and turns bomb
 * contacts into lost hits, points and finally a death sequence. Start must run first: it fetches
 * the components and records the position that Reset returns to. FixedUpdate moves the living
 * boss, while Update only refreshes the clock and, once `dying` is set, runs UpdateDie from
 * BossLife. A bomb reaches HandleBombCollision, which goes through the base class to Hit and, when
 * no hits are left, to StartDie.
 */
#include "game/enemies/Boss02Manager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/objects/ButtonManager.h"
#include "game/objects/SawCapManager.h"

namespace game {

void Boss02Manager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("character", character);
  visitor.Field("cannonLeft", cannonLeft);
  visitor.Field("cannonRight", cannonRight);
  visitor.Field("explodeParticles", explodeParticles);
  visitor.Field("keyGO", keyGO);
  visitor.Field("bombButton", bombButton);
}

void Boss02Manager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
}

void Boss02Manager::InitReferences() {
  FindGameAndHero();
  body = gameObject().GetComponent<engine::Rigidbody>();
  if (!body) FailData("the boss needs a Rigidbody on its own object");
  // The component is assigned inside the condition, so the reference is both tested and stored
  // here. The `||` stops at an unset reference before it can be dereferenced; the three checks
  // below work the same way.
  if (!bombButton || !(buttonManager = bombButton->GetComponent<ButtonManager>()))
    FailData("bombButton is not set to an object with a ButtonManager");
  if (!character || !(characterAnimator = character->GetComponent<engine::Animator>()))
    FailData("character is not set to an object with an Animator");
  if (!cannonLeft || !(leftLauncher = cannonLeft->GetComponent<SawCapManager>()))
    FailData("cannonLeft is not set to an object with a SawCapManager");
  if (!cannonRight || !(rightLauncher = cannonRight->GetComponent<SawCapManager>()))
    FailData("cannonRight is not set to an object with a SawCapManager");
}

void Boss02Manager::InitValues() {
  initPosition = transform().Position();
  hits = startHits;
  dying = false;
  bossHarm = OnOff::on;
}

void Boss02Manager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  if (dying) UpdateDie();
}

void Boss02Manager::FixedUpdate() {
  if (!body || LevelPaused() || dying) return;
  UpdateVelocity();
}

// With the boss at y 10 and a heightBand of 1, a hero at 11 or higher sends it up at 2.5 and one
// at 9 or lower sends it down at 2.5. Between those heights neither line runs, so the boss keeps
// its last velocity instead of stopping level with the hero.
void Boss02Manager::UpdateVelocity() {
  const float heroY = playerManager->transform().Position().y;
  const float bossY = transform().Position().y;
  if (heroY >= bossY + heightBand) body->SetVelocity({0, bodyVelocity, 0});
  if (heroY <= bossY - heightBand) body->SetVelocity({0, -bodyVelocity, 0});
}

void Boss02Manager::ResetVelocity() {
  if (!body || body->IsKinematic()) return;
  body->SetVelocity({});
  body->SetAngularVelocity({});
}

void Boss02Manager::Hit() {
  if (bossHarm == OnOff::on) {
    --hits;
    characterAnimator->Play("Boss02Crash", true);
  }
  if (hits <= 0) StartDie();
}

void Boss02Manager::HandleBombCollision(CollisionType kind, engine::GameObject& bomb) {
  if (kind != CollisionType::enter) return;
  // The base version blows up the bomb and calls Hit, so the boss may already be dying when the
  // score is added.
  BossLife::HandleBombCollision(kind, bomb);
  if (GameManager* level = LevelController()) level->IncreaseScore(bombScore);
  buttonManager->Reset();  // back at rest and shown so, without touching its links
}

void Boss02Manager::SetCannonsWait(float wait) {
  rightLauncher->waitDuration = wait;
  leftLauncher->waitDuration = wait;
}

void Boss02Manager::StartDie() {
  if (!body) return;  // not started yet
  // The velocity has to be cleared before the body turns kinematic, because ResetVelocity does
  // nothing on a kinematic body.
  ResetVelocity();
  body->SetKinematic(true);
  dying = true;
  characterAnimator->Play("Boss02Die");
  SetCannonsWait(0);  // the launchers never fire with no wait
}

void Boss02Manager::OnLastExplosion() {
  if (!keyGO.Empty()) world().Instantiate(keyGO, transform().Position(), engine::Quat::Identity());
}

void Boss02Manager::SetPause(bool state) {
  if (!characterAnimator) return;  // not started yet
  // The old velocity is not saved. After a pause the boss stays still until the hero is at least
  // heightBand above or below it and UpdateVelocity sets a new one.
  if (state) ResetVelocity();
  characterAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

void Boss02Manager::Reset() {
  if (!body) return;  // not started yet: it is in its start state
  ResetLife();
  // Undoes StartDie's kinematic switch, and must come before the ResetVelocity call at the end,
  // which would otherwise return early.
  body->SetKinematic(false);
  bossHarm = OnOff::on;
  transform().SetPosition(initPosition);
  characterAnimator->Play("Boss02");
  SetCannonsWait(cannonWaitDuration);
  ResetVelocity();
}

}  // namespace game
