/*
 * Visits the base Collider's fields first, then the circle's radius.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("radius", radius);
}

}  // namespace engine
