#pragma once
#include <string>

#include "engine/core/Vec3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One contact as a behaviour receives it (OnTriggerEnter/Exit, OnCollisionEnter),
// seen from the receiving side. The pointers are valid for the duration of the
// hook; keep a Ref<Collider> or an ObjectRef to hold on to them longer.
struct Contact {
  Collider* collider = nullptr;        // this side's collider (on this object or on a child of its body)
  Collider* otherCollider = nullptr;
  GameObject* otherObject = nullptr;   // the object that carries otherCollider
  std::string otherTag;                // otherObject's tag when the contact was made
  Vec3 point;                          // world point where they meet (z = 0)
  Vec3 normal;                         // solid contacts: from the other collider towards this one; triggers: zero
  Vec3 relativeVelocity;               // the other side's velocity minus this side's, at the point
  Rigidbody* otherRigidbody = nullptr; // the body otherCollider moves with, nullptr for a static collider
};

}  // namespace engine
