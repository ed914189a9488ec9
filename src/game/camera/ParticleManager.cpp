/*
 * Creates one instance per listed name at start, at a position read once beforehand, so a repeated
 * name gives repeated effects.
 */
#include "game/camera/ParticleManager.h"

#include "engine/core/PrefabRef.h"

namespace game {

void ParticleManager::Fields(engine::FieldVisitor& visitor) { visitor.Field("particleItem", particleItem); }

void ParticleManager::Start() {
  const engine::Vec3 at = transform().Position();
  for (const std::string& item : particleItem) world().Instantiate(engine::PrefabRef(item), at, engine::Quat::Identity());
}

}  // namespace game
