#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class GameObject;

// Position, rotation and scale relative to the parent, with ordered children.
// Every change bumps a version stamp on this transform and all descendants,
// which is how physics and drawing learn that something moved.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);

  // World space.
  Vec3 Position() const { return Pose().position; }
  Quat Rotation() const { return Pose().rotation; }
  Vec3 LossyScale() const { return Pose().scale; }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* Parent() const { return parent_; }
  // Re-parents; with keepWorld the world pose stays as it is. nullptr makes it a root.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(size_t(index)); }
  // Direct child by name, or a "a/b/c" path of names; nullptr when absent.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;

  std::uint64_t Version() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  // The world pose, worked out from the parent's when first asked for after a
  // change here or above: physics, drawing and game code ask many times a frame.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const WorldPose& Pose() const { return poseKnown_ ? pose_ : WorkOutPose(); }
  const WorldPose& WorkOutPose() const;
  void Touch();
  // The parent changed behind the transform's back (it went): the poses here and below are old.
  void ForgetPose();
  void DetachChild(Transform* child);

  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;        // not owning: the world owns every object
  std::vector<Transform*> children_;   // not owning, in sibling order
  std::uint64_t version_ = 1;
  mutable WorldPose pose_;
  mutable bool poseKnown_ = false;
};

}  // namespace engine
