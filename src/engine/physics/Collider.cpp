/*
 * Checks a collider's fields on waking, adds it to or removes it from the physics world as it is
 * switched on and off, and works out its shape in world space. Bounds and ContainsPoint both start
 * from ShapeInWorld, which is computed afresh from the transform at each call.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Turns the x axis and measures its direction in the xy plane: if it lands on (0, 1, 0) the angle
// is about 1.57.
float ZRadians(const Quat& q) {
  Vec3 r = q.Rotate({1, 0, 0});
  return std::atan2(r.y, r.x);
}
}  // namespace

void Collider::Fields(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("center", center);
  v.Field("friction", friction);
  v.Field("bounciness", bounciness);
}

void Collider::OnAwake() {
  auto fail = [&](const std::string& what) {
    throw DataError(std::string(TypeName()) + " on \"" + gameObject().name + "\": " + what);
  };
  ShapeFields s = Shape();
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(s.size.x >= 0) || !(s.size.y >= 0)) fail(s.circle ? "radius must not be negative" : "size must not be negative");
  if (!(friction >= 0)) fail("friction must not be negative");
  if (!(bounciness >= 0)) fail("bounciness must not be negative");
}

void Collider::OnActivation(bool active) {
  if (active) world().Physics().AddCollider(*this);
  else world().Physics().RemoveCollider(*this);
}

void Collider::OnDestroyed() { world().Physics().RemoveCollider(*this); }

Collider::WorldShape Collider::ShapeInWorld() const {
  const Transform& t = transform();
  ShapeFields f = Shape();
  Vec3 scale = t.LossyScale();
  WorldShape w;
  w.circle = f.circle;
  Vec3 c = t.TransformPoint(f.center);
  w.center = {c.x, c.y, 0};
  w.angle = ZRadians(t.Rotation());
  if (f.circle) {
    // A circle stays a circle under uneven scale by taking the larger side: radius 0.5 at scale
    // (2, -3) gives 1.5.
    w.radius = f.size.x * std::max(std::fabs(scale.x), std::fabs(scale.y));
  } else {
    w.halfWidth = std::fabs(f.size.x * scale.x) * 0.5f;
    w.halfHeight = std::fabs(f.size.y * scale.y) * 0.5f;
  }
  return w;
}

Bounds Collider::Bounds() const {
  WorldShape w = ShapeInWorld();
  if (w.circle) return {w.center - Vec3{w.radius, w.radius, 0}, w.center + Vec3{w.radius, w.radius, 0}};
  float c = std::fabs(std::cos(w.angle)), s = std::fabs(std::sin(w.angle));
  // Half extents of the upright box around the turned one: halves of 2 by 1 at a quarter turn
  // become 1 by 2.
  Vec3 half{c * w.halfWidth + s * w.halfHeight, s * w.halfWidth + c * w.halfHeight, 0};
  return {w.center - half, w.center + half};
}

bool Collider::ContainsPoint(Vec3 worldPoint) const {
  WorldShape w = ShapeInWorld();
  float dx = worldPoint.x - w.center.x, dy = worldPoint.y - w.center.y;
  if (w.circle) return dx * dx + dy * dy <= w.radius * w.radius;
  float c = std::cos(w.angle), s = std::sin(w.angle);
  // Turns the offset back by the box's angle, so it can be compared with the half sizes along the
  // box's own axes. A point on the edge counts as inside.
  float lx = c * dx + s * dy, ly = -s * dx + c * dy;
  return std::fabs(lx) <= w.halfWidth && std::fabs(ly) <= w.halfHeight;
}

}  // namespace engine
