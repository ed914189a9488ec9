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
  // The rotation that turns +z along `forward` with +y as close to `up` as it
  // can be; `fallback` when forward lies along up (no unique answer).
  static Quat LookRotation(Vec3 forward, Vec3 up, Quat fallback);
  // Normalised linear interpolation from a to b (t clamped to 0…1), along the shorter way.
  static Quat Nlerp(Quat a, Quat b, float t);
  // This rotation scaled to unit length; the identity for a zero one.
  Quat Normalized() const {
    const float l = std::sqrt(w * w + x * x + y * y + z * z);
    if (l < 1e-9f) return Identity();
    return {w / l, x / l, y / l, z / l};
  }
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

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up, Quat fallback) {
  const Vec3 f = forward.Normalized();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrLength() < 1e-12f) return fallback;
  r = r.Normalized();
  const Vec3 u = Vec3::Cross(f, r);
  // The rotation matrix has the columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    return {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  }
  if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    return {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  }
  if (m11 > m22) {
    const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    return {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  }
  const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
  return {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
}

inline Quat Quat::Nlerp(Quat a, Quat b, float t) {
  t = t < 0 ? 0.0f : t > 1 ? 1.0f : t;
  if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0) b = {-b.w, -b.x, -b.y, -b.z};
  return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}.Normalized();
}

}  // namespace engine
