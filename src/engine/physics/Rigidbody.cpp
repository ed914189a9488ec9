/*
 * Keeps a body's settings and motion in component fields and mirrors them into a Box2D body while
 * one exists. Activation adds the component to the PhysicsWorld, deactivation and destruction
 * remove it; with body_ null, velocities, impulses and forces collect here instead. Most setters
 * store their field and call ApplySettings, which compares all settings with applied_, pushes them
 * when they differ, and ends in ApplyMass if the mass needs rebuilding.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Fields(FieldVisitor& v) {
  v.Field("mass", mass);
  v.Field("isKinematic", isKinematic);
  v.Field("useGravity", useGravity);
  v.Field("freezeRotation", freezeRotation);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
}

// The negated comparisons also reject NaN, which a plain mass <= 0 test would let through.
void Rigidbody::Validate() const {
  auto fail = [&](const char* what) {
    throw DataError("Rigidbody on \"" + gameObject().name + "\": " + what);
  };
  if (!(mass > 0)) fail("mass must be greater than 0");
  if (!(drag >= 0)) fail("drag must not be negative");
  if (!(angularDrag >= 0)) fail("angularDrag must not be negative");
}

void Rigidbody::OnAwake() { Validate(); }

void Rigidbody::OnActivation(bool active) {
  if (active) world().Physics().AddBody(*this);
  else world().Physics().RemoveBody(*this);
}

void Rigidbody::OnDestroyed() { world().Physics().RemoveBody(*this); }

Vec3 Rigidbody::Velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y, 0};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  velocity_ = {velocity.x, velocity.y, 0};
  if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

Vec3 Rigidbody::AngularVelocity() const { return {0, 0, body_ ? body_->GetAngularVelocity() : angularVelocity_}; }

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity) {
  angularVelocity_ = freezeRotation ? 0 : angularVelocity.z;
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody::AddForce(Vec3 force) {
  // The true flag wakes a sleeping body; Box2D drops a force applied to one left asleep.
  if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
  else pendingForce_ += Vec3{force.x, force.y, 0};
}

void Rigidbody::AddImpulse(Vec3 impulse) {
  if (isKinematic) return;
  if (body_) {
    ApplySettings();  // the impulse divides by the mass in force now
    body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
  } else {
    // Without a body the division happens here: an impulse of 6 on mass 2 adds 3 to the velocity.
    velocity_ += Vec3{impulse.x, impulse.y, 0} / mass;
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  ApplySettings();
}

void Rigidbody::SetMass(float newMass) {
  mass = newMass;
  if (!(mass > 0)) Validate();
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  ApplySettings();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation = freeze;
  ApplySettings();
}

void Rigidbody::SetDrag(float linearDrag) {
  drag = linearDrag;
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDamping) {
  angularDrag = angularDamping;
  ApplySettings();
}

void Rigidbody::ApplySettings() {
  Settings now = Current();
  if (!body_ || now == applied_) return;
  if (now.isKinematic != applied_.isKinematic) {
    // Box2D drops the body's contacts here; the ContactTracker keeps the pairs.
    body_->SetType(now.isKinematic ? b2_kinematicBody : b2_dynamicBody);
    // Box2D moves kinematic bodies by their velocity, so the old motion would carry on if not
    // cleared.
    if (now.isKinematic) {
      body_->SetLinearVelocity({0, 0});
      body_->SetAngularVelocity(0);
    }
    // SetType, like SetFixedRotation below, makes Box2D recompute mass from fixture densities, so
    // the exact mass must be set again.
    massDirty_ = true;
  }
  if (now.freezeRotation != applied_.freezeRotation) {
    body_->SetFixedRotation(now.freezeRotation);
    massDirty_ = true;
  }
  if (now.mass != applied_.mass) massDirty_ = true;
  body_->SetGravityScale(now.useGravity ? 1.0f : 0.0f);
  body_->SetLinearDamping(now.drag);
  body_->SetAngularDamping(now.angularDrag);
  applied_ = now;
  if (massDirty_) ApplyMass();
}

void Rigidbody::ApplyMass() {
  massDirty_ = false;
  // Clearing the flag first loses nothing for a kinematic body: switching back to dynamic sets it
  // again.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Sum the solid shapes at unit density, then scale to the wanted mass, so the
  // centre and the inertia follow the shapes while the mass stays exact.
  float area = 0, inertia = 0;
  b2Vec2 moment(0, 0);
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    b2MassData d;
    f->GetMassData(&d);
    area += d.mass;
    moment += d.mass * d.center;
    inertia += d.I;
  }
  b2MassData data;
  data.mass = mass;
  if (area > 0) {
    // Areas 1 and 3 centred at x = 0 and x = 4 give a centre of 12 / 4 = 3; with mass 8 the
    // inertia is scaled by 8 / 4 = 2.
    data.center = (1.0f / area) * moment;
    data.I = inertia * (mass / area);
  } else {
    // No solid shape: spin like a unit square about the body's origin.
    constexpr float kUnitSquareInertia = 1.0f / 6.0f;  // per unit of mass
    data.center.SetZero();
    data.I = mass * kUnitSquareInertia;
  }
  body_->SetMassData(&data);
}

}  // namespace engine
