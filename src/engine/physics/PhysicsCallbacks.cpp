/*
 * Forwards Box2D's layer question and its begin-contact report to PhysicsWorld, which holds the
 * state they need.
 */
#include "engine/physics/PhysicsCallbacks.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool PhysicsCallbacks::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  return physics_.ShouldCollide(*fixtureA, *fixtureB);
}

void PhysicsCallbacks::BeginContact(b2Contact* contact) { physics_.RecordBegin(*contact); }

}  // namespace engine
