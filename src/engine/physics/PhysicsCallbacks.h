#pragma once
#include <box2d/box2d.h>

namespace engine {

class PhysicsWorld;

// What Box2D calls during a step: the layer filter, and the moment two solid
// shapes begin to touch (recorded for the contact reports). It only reads and
// records; Box2D forbids changing the world from here.
class PhysicsCallbacks final : public b2ContactFilter, public b2ContactListener {
 public:
  explicit PhysicsCallbacks(PhysicsWorld& physics) : physics_(physics) {}
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;

 private:
  PhysicsWorld& physics_;
};

}  // namespace engine
