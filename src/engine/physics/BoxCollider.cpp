/*
 * Visits the fields shared by colliders first, then the box's size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("size", size);
}

}  // namespace engine
