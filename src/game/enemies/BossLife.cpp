#include "game/enemies/BossLife.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "game/objects/DestructBlockManager.h"

namespace game {

void BossLife::UpdateDie(engine::Transform& boss, const engine::PrefabRef& explodeParticles, float depth, float time,
                         const Death& death, const std::function<void()>& atLast) {
  engine::World& world = boss.gameObject().world();
  const engine::Vec3 centre = boss.Position();
  const float rx = world.random.Range(-explosionSpread, explosionSpread);
  const float ry = world.random.Range(-explosionSpread, explosionSpread);
  engine::Vec3 at{centre.x + rx, centre.y + ry, depth};
  if (time < death.nextExplosionTime) return;
  ++death.explosions;
  if (death.explosions > explosionCount) return;
  if (death.explosions == explosionCount) {
    at = {centre.x, centre.y, depth};
    if (atLast) atLast();
    boss.SetPosition(farAway);
  }
  if (!explodeParticles.Empty()) world.Instantiate(explodeParticles, at, engine::Quat::Identity());
  death.nextExplosionTime = time + death.explosionDuration;
}

bool BossLife::CrushDestructBlock(const engine::Contact& contact) {
  if (contact.otherTag != "DestructBlock" || !contact.otherObject) return false;
  if (auto* block = contact.otherObject->GetComponentInParent<DestructBlockManager>()) block->Crush();
  return true;
}

bool BossLife::IsBossKiller(const engine::Contact& contact) { return contact.otherTag == "BossKiller"; }

}  // namespace game
