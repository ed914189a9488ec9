#include "game/enemies/Boss03Manager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/objects/BombManager.h"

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
  gameManager = FindWithTag<GameManager>("GameManager");
  playerManager = &RequireWithTag<LevelHero>("Player", "hero (LevelHero)");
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

bool Boss03Manager::Paused() const { return gameManager && gameManager->GetPause(); }

void Boss03Manager::Update() {
  time = WallClock();
  if (Paused()) return;
  if (dying) UpdateDie();
  else UpdateVelocity();
}

void Boss03Manager::UpdateVelocity() {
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
  if (hits == 0) StartDie();
}

void Boss03Manager::HandleBombCollision(CollisionType kind, engine::GameObject& bomb) {
  if (kind != CollisionType::enter) return;
  if (auto* bombManager = bomb.GetComponentInParent<BombManager>()) bombManager->Explode();
  Hit();
}

void Boss03Manager::StartDie() {
  ResetVelocity();
  body->SetKinematic(true);
  dying = true;
  animator->SetSpeed(0);  // the figure freezes while it explodes
}

void Boss03Manager::UpdateDie() {
  BossLife::UpdateDie(transform(), explodeParticles, explosionDepth, time,
                      {explosions, nextExplosionTime, explosionDuration});
}

void Boss03Manager::OnTriggerEnter(const engine::Contact& contact) {
  if (BossLife::IsBossKiller(contact)) HandleKillerCollision(CollisionType::enter, contact);
}

void Boss03Manager::OnCollisionEnter(const engine::Contact& contact) {
  if (contact.otherTag == "DestructBlock") HandleDestructBlockCollision(CollisionType::enter, contact);
  else if (contact.otherTag == "Bomb" && contact.otherObject) HandleBombCollision(CollisionType::enter, *contact.otherObject);
  else if (BossLife::IsBossKiller(contact)) HandleKillerCollision(CollisionType::enter, contact);
}

void Boss03Manager::HandleDestructBlockCollision(CollisionType kind, const engine::Contact& collision) {
  if (kind == CollisionType::enter) BossLife::CrushDestructBlock(collision);
}

void Boss03Manager::HandleKillerCollision(CollisionType kind, const engine::Contact& /*collider*/) {
  if (kind == CollisionType::enter && body) StartDie();
}

void Boss03Manager::SetPause(bool state) {
  if (!animator) return;  // not started yet
  if (state) {
    animator->SetSpeed(0);
    ResetVelocity();
  } else if (!dying) {
    animator->SetSpeed(1);
  }
}

void Boss03Manager::FixTimes(float increment) { nextExplosionTime += increment; }

void Boss03Manager::Reset() {
  if (!body) return;  // not started yet: it is in its start state
  dying = false;
  explosions = 0;
  body->SetKinematic(false);
  bossHarm = OnOff::on;
  hits = startHits;
  animator->SetSpeed(1);
  ResetVelocity();
  transform().SetPosition(initPosition);
}

}  // namespace game
