/*
 * Holds the hit count and death sequence that the bosses build on, and sorts their contacts by
 * tag. A bomb explodes and leads to the derived class's Hit, a boss killer goes straight to
 * StartDie, and a breakable block is crushed. A derived class keeps `time` current, sets `dying`
 * in its StartDie and then calls UpdateDie every frame. ResetLife brings the counters back for
 * another attempt.
 */
#include "game/enemies/BossLife.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "game/core/LevelHero.h"
#include "game/objects/BombManager.h"
#include "game/objects/DestructBlockManager.h"

namespace game {

BossLife::BossLife(int startHits, float explosionDepth)
    : hits(startHits), startHits_(startHits), explosionDepth_(explosionDepth) {}

void BossLife::FindGameAndHero() {
  playerManager = &RequireWithTag<LevelHero>("Player", "hero (LevelHero)");
}

void BossLife::ResetLife() {
  dying = false;
  explosions = 0;
  hits = startHits_;
}

void BossLife::UpdateDie() {
  engine::Transform& boss = transform();
  const engine::Vec3 centre = boss.Position();
  // The draws come before the due check, so each call takes the same number of values from the
  // world's random source. Moving them below it would change the sequence for everything else that
  // draws from there.
  const float rx = world().random.Range(-explosionSpread, explosionSpread);
  const float ry = world().random.Range(-explosionSpread, explosionSpread);
  engine::Vec3 at{centre.x + rx, centre.y + ry, explosionDepth_};
  // nextExplosionTime starts at 0, so the first explosion comes at once. If that is at time 10,
  // the others follow from 10.5 on, and the eighth comes at 13.5 at the earliest.
  if (time < nextExplosionTime) return;
  ++explosions;
  if (explosions > explosionCount) return;
  if (explosions == explosionCount) {
    // `at` uses the centre read at the top, so the last particles still appear where the boss was
    // although it has been moved by then.
    at = {centre.x, centre.y, explosionDepth_};
    OnLastExplosion();
    boss.SetPosition(farAway);
  }
  if (!explodeParticles.Empty()) world().Instantiate(explodeParticles, at, engine::Quat::Identity());
  nextExplosionTime = time + explosionDuration;
}

void BossLife::OnTriggerEnter(const engine::Contact& contact) {
  if (IsBossKiller(contact)) HandleKillerCollision(CollisionType::enter, contact);
}

void BossLife::OnCollisionEnter(const engine::Contact& contact) {
  if (contact.otherTag == "DestructBlock") HandleDestructBlockCollision(CollisionType::enter, contact);
  else if (contact.otherTag == "Bomb" && contact.otherObject) HandleBombCollision(CollisionType::enter, *contact.otherObject);
  else if (IsBossKiller(contact)) HandleKillerCollision(CollisionType::enter, contact);
}

void BossLife::HandleDestructBlockCollision(CollisionType kind, const engine::Contact& collision) {
  if (kind == CollisionType::enter) CrushDestructBlock(collision);
}

void BossLife::HandleKillerCollision(CollisionType kind, const engine::Contact& /*collider*/) {
  if (kind == CollisionType::enter) StartDie();
}

void BossLife::HandleBombCollision(CollisionType kind, engine::GameObject& bomb) {
  if (kind != CollisionType::enter) return;
  // The manager is looked up through the parents, so the collider that was hit may belong to a
  // child of the bomb. An object without one still costs the boss a hit.
  if (auto* bombManager = bomb.GetComponentInParent<BombManager>()) bombManager->Explode();
  Hit();
}

void BossLife::FixTimes(float increment) { nextExplosionTime += increment; }

bool BossLife::CrushDestructBlock(const engine::Contact& contact) {
  if (contact.otherTag != "DestructBlock" || !contact.otherObject) return false;
  if (auto* block = contact.otherObject->GetComponentInParent<DestructBlockManager>()) block->Crush();
  // True means the contact was with a block, even if no DestructBlockManager was found to crush.
  return true;
}

bool BossLife::IsBossKiller(const engine::Contact& contact) { return contact.otherTag == "BossKiller"; }

}  // namespace game
