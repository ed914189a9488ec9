#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/physics/BodySync.h"
#include "engine/render/Bounds.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody;

// Base of BoxCollider and SphereCollider: a shape in the x–y plane that meets
// other colliders. It moves with the nearest participating Rigidbody up the
// parent chain (at its offset from that body), or else it is static and follows
// its own transform. The transform's lossy scale scales the shape.
//
// Fields may be written directly; a change reaches the simulation at the next
// physics step. A collider that starts participating (enabled, object active)
// joins at the next step; one that stops leaves at once, and no exit is
// reported for what it was touching.
class Collider : public Component {
 public:
  bool isTrigger = false;  // meets without pushing: trigger enter/exit instead of collisions
  Vec3 center;             // offset of the shape in the object's local space
  float friction = 0.4f;
  float bounciness = 0;    // 0 keeps nothing of the speed into the contact, 1 keeps all

  void Fields(FieldVisitor& visitor) override;

  // The shape in world space, from the current transform.
  struct WorldShape {
    bool circle = false;
    Vec3 center;              // z = 0
    float angle = 0;          // radians, counter-clockwise
    float halfWidth = 0, halfHeight = 0;  // boxes
    float radius = 0;                     // circles
  };
  WorldShape ShapeInWorld() const;
  // World-space box around the shape.
  engine::Bounds Bounds() const;
  bool ContainsPoint(Vec3 worldPoint) const;
  // The body this collider moves with; nullptr while static or not yet in the simulation.
  Rigidbody* AttachedRigidbody() const { return attachedTo_; }

 protected:
  // The shape as its fields give it, in the object's local space.
  struct ShapeFields {
    bool circle = false;
    Vec3 center;
    Vec3 size;  // boxes: full size; circles: radius in x
    bool operator==(const ShapeFields&) const = default;
  };
  virtual ShapeFields Shape() const = 0;

  void OnAwake() override;
  void OnActivation(bool active) override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;

  // Where the fixture sits on its body, in the body's frame.
  struct Placement {
    bool circle = false, sensor = false;
    float x = 0, y = 0, angle = 0;
    float halfWidth = 0, halfHeight = 0, radius = 0;
  };

  b2Fixture* fixture_ = nullptr;  // on attachedTo_'s body or on ownBody_
  std::uint64_t fixtureMade_ = 0;  // which fixture of the world's this is, in the order they were made
  b2Body* ownBody_ = nullptr;     // the static body of a collider without a Rigidbody
  Rigidbody* attachedTo_ = nullptr;
  Rigidbody* bodyFor_ = nullptr;  // the body up the parent chain, as found at bodyForEpoch_
  std::uint64_t bodyForEpoch_ = 0;
  std::uint32_t serial_ = 0;      // this participation's number; 0 while not participating
  std::uint64_t placedVersion_ = 0;  // transform version the placement was checked at
  ShapeFields placedShape_;
  Quat placedRotation_;           // the world rotation and scale the placement was last worked out at
  Vec3 placedScale_;
  Placement placement_;
  float placedFriction_ = 0, placedBounciness_ = 0;
  BodySync ownSync_;
  bool movedEver_ = false;        // a static collider that code has moved: it meets other non-moving things
};

}  // namespace engine
