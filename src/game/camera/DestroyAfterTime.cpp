/*
 * Notes the world's time at Start and compares against it each frame, asking the world to destroy
 * the object once `destroyTime` has passed.
 */
#include "game/camera/DestroyAfterTime.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void DestroyAfterTime::Fields(engine::FieldVisitor& visitor) { visitor.Field("destroyTime", destroyTime); }

void DestroyAfterTime::Start() { startTime = world().time.time; }

void DestroyAfterTime::Update() {
  time = world().time.time;
  if (time - startTime >= destroyTime) world().Destroy(gameObject());
}

}  // namespace game
