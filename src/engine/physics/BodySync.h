#pragma once
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

// What a Box2D body and its object's transform last agreed on. A transform whose
// version moved on is pushed to the body; a body that moved in a step is written
// back to the transform. Keeping both sides' last values means neither ever
// "bounces" a rounding difference back to the other.
struct BodySync {
  std::uint64_t version = 0;   // Transform::Version() at the last agreement
  Vec3 seenPosition;           // the transform's world position then
  Quat seenRotation;           // the transform's world rotation then
  float bodyX = 0, bodyY = 0;  // the body's position then
  float bodyAngle = 0;         // the body's angle then, radians
};

}  // namespace engine
