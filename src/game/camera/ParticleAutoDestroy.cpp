/*
 * Schedules the destruction once, at start, from the timings the particle system has then.
 */
#include "game/camera/ParticleAutoDestroy.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void ParticleAutoDestroy::Fields(engine::FieldVisitor& visitor) { visitor.Field("autoDestroy", autoDestroy); }

void ParticleAutoDestroy::Start() {
  if (!autoDestroy) return;
  const auto* particles = gameObject().GetComponent<engine::ParticleSystem>();
  if (!particles) return;
  // A particle born at the very end still lives its lifetime: 2 and 0.5 give 2.5.
  world().Destroy(gameObject(), particles->duration + particles->startLifetime);
}

}  // namespace game
