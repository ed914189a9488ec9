#pragma once

#include "engine/core/Vec3.h"

namespace engine {

class Collider;
class GameObject;

// The closest collider a ray met (PhysicsWorld::Raycast).
struct RaycastHit {
  Vec3 point;                   // world point where the ray enters the collider (z = 0)
  Vec3 normal;                  // surface normal there, pointing back along the ray's side
  float distance = 0;           // from the ray's origin, in world units
  Collider* collider = nullptr;
  GameObject* object = nullptr; // the collider's object
};

}  // namespace engine
