#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/physics/BodySync.h"

class b2Body;

namespace engine {

// A simulated body in the x–y plane. Colliders on this object and on its
// descendants (down to the next Rigidbody) move with it.
//
// The data fields may be written directly; a change reaches the simulation at
// the next physics step. The setters apply at once. Values set before the body
// exists (before the first step after it starts participating) are kept and
// applied when it is made; a body that stops participating keeps its velocity
// for when it comes back.
class Rigidbody final : public Component {
 public:
  float mass = 1;               // exact, whatever the colliders' sizes
  bool isKinematic = false;     // moved only by its transform (or a velocity set while kinematic)
  bool useGravity = true;
  bool freezeRotation = false;  // no spin at all
  float drag = 0;               // linear damping, 1/s
  float angularDrag = 0.05f;    // angular damping, 1/s

  std::string_view TypeName() const override { return "Rigidbody"; }
  void Fields(FieldVisitor& visitor) override;

  // Units per second; z is ignored.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second; only z (the spin in the plane) is simulated.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);
  // A force acting at the centre of mass during the next step only (call it every
  // FixedUpdate for a continuous push).
  void AddForce(Vec3 force);
  // A change of momentum at the centre of mass, at once: velocity += impulse / mass.
  void AddImpulse(Vec3 impulse);

  // Switching to kinematic stops the body (velocities become zero) but keeps
  // every contact it has: the switch and back reports no exit and no new enter
  // for colliders that stayed in touch.
  void SetKinematic(bool kinematic);
  bool IsKinematic() const { return isKinematic; }
  void SetMass(float newMass);
  void SetUseGravity(bool use);
  void SetFreezeRotation(bool freeze);
  void SetDrag(float linearDrag);
  void SetAngularDrag(float angularDamping);

 protected:
  void OnAwake() override;
  void OnActivation(bool active) override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;

  struct Settings {
    float mass = 1;
    bool isKinematic = false, useGravity = true, freezeRotation = false;
    float drag = 0, angularDrag = 0;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {mass, isKinematic, useGravity, freezeRotation, drag, angularDrag}; }
  // Pushes changed fields to the body.
  void ApplySettings();
  // Mass exactly `mass`; centre and inertia from the solid colliders' shapes.
  void ApplyMass();
  void Validate() const;

  b2Body* body_ = nullptr;     // owned by the PhysicsWorld's Box2D world
  bool participating_ = false;
  bool massDirty_ = false;
  Settings applied_;
  BodySync sync_;
  std::uint64_t writtenBack_ = 0;  // version steps of the last step's write-back to the transform
  // Kept while there is no body.
  Vec3 velocity_;
  float angularVelocity_ = 0;
  Vec3 pendingForce_;
};

}  // namespace engine
