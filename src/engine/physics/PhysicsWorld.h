#pragma once
#include <memory>

namespace engine {

class World;

// The Box2D world behind a World's bodies and colliders.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  // One fixed step: transforms moved by code reach their bodies, the
  // simulation advances, bodies write back their transforms, contacts are gathered.
  void Step(float dt);
  // Reports the contacts gathered by the last step to the behaviours.
  void DeliverContacts();

 private:
  World& world_;
};

}  // namespace engine
