#pragma once
#include <cmath>

#include "engine/core/Vec3.h"

namespace engine {

// Rotation as a unit quaternion. Only the z spin matters to the simulation,
// but the full rotation is kept so data and tracks can say what they mean.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static constexpr Quat Identity() { return {}; }
  // Rotation about the z axis, counter-clockwise, in degrees.
  static Quat FromZ(float degrees) {
    float h = degrees * 0.5f * 3.14159265358979f / 180.0f;
    return {std::cos(h), 0, 0, std::sin(h)};
  }
  static Quat FromEuler(Vec3 degrees);  // applied z, then x, then y, as editors do
  float ZDegrees() const {
    // Angle about z of the rotation's effect on the x axis.
    Vec3 r = Rotate({1, 0, 0});
    return std::atan2(r.y, r.x) * 180.0f / 3.14159265358979f;
  }
  constexpr Quat operator*(Quat q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
  }
  constexpr Quat Conjugate() const { return {w, -x, -y, -z}; }
  constexpr Vec3 Rotate(Vec3 v) const {
    // v' = v + 2w(u×v) + 2u×(u×v)
    Vec3 u{x, y, z};
    Vec3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
    return v + t * w + Vec3{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
  }
  constexpr bool operator==(const Quat&) const = default;
};

inline Quat Quat::FromEuler(Vec3 d) {
  constexpr float k = 3.14159265358979f / 360.0f;
  Quat qx{std::cos(d.x * k), std::sin(d.x * k), 0, 0};
  Quat qy{std::cos(d.y * k), 0, std::sin(d.y * k), 0};
  Quat qz{std::cos(d.z * k), 0, 0, std::sin(d.z * k)};
  return qy * qx * qz;
}

}  // namespace engine
