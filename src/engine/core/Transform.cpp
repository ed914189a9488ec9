/*
 * Keeps the parent and child links and works out world poses on demand. Setters store a local
 * value and call Touch, which marks the poses of the whole subtree as old. The next read climbs
 * through WorkOutPose to the nearest ancestor with a known pose and caches the results on the way
 * back. Any change to local values or links must therefore be followed by Touch or ForgetPose.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::Touch() {
  ++version_;
  poseKnown_ = false;
  for (Transform* c : children_) c->Touch();
}

void Transform::ForgetPose() {
  poseKnown_ = false;
  for (Transform* c : children_) c->ForgetPose();
}

const Transform::WorldPose& Transform::WorkOutPose() const {
  if (parent_) {
    const WorldPose& p = parent_->Pose();
    pose_.position = p.position + p.rotation.Rotate(Vec3::Scale(p.scale, localPosition_));
    pose_.rotation = p.rotation * localRotation_;
    pose_.scale = Vec3::Scale(p.scale, localScale_);
  } else {
    pose_ = {localPosition_, localRotation_, localScale_};
  }
  poseKnown_ = true;
  return pose_;
}

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
void Transform::SetLocalRotation(Quat q) { localRotation_ = q; Touch(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  const WorldPose& p = Pose();
  return p.position + p.rotation.Rotate(Vec3::Scale(p.scale, local));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const WorldPose& p = Pose();
  Vec3 d = p.rotation.Conjugate().Rotate(world - p.position);
  Vec3 s = p.scale;
  // An axis with zero scale has no inverse, so its local coordinate becomes 0 instead of infinity.
  auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
  return {d.x * inv(s.x), d.y * inv(s.y), d.z * inv(s.z)};
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->Rotation().Conjugate() * q : q);
}

// Changes only this list and keeps the sibling order; the caller must update the child's own
// parent_.
void Transform::DetachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // A parent taken from this transform's own subtree would close a loop, and the walks up and down
  // would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // Read before relinking: a pose not yet known would otherwise be worked out from the new parent.
  Vec3 p = Position();
  Quat r = Rotation();
  Vec3 s = LossyScale();
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    // Under an unrotated parent at x 10 with scale 2, world x 14 becomes local 2 and world scale 1
    // becomes 0.5.
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
    localRotation_ = parent_ ? parent_->Rotation().Conjugate() * r : r;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  }
  Touch();
  owner_.OnParentChanged();
}

// Takes the first match at each level and never goes back to try a namesake; an empty path gives
// this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // Destroyed children stay linked until the world releases them, so they are skipped here.
    for (Transform* c : at->children_)
      if (c->owner_.name == part && !c->owner_.IsDestroyed()) { next = c; break; }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
