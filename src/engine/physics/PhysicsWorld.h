#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Collider;
class DrawContext;
class MoverPairs;
class PhysicsCallbacks;
class Rigidbody;
class World;

// The Box2D world behind a World's bodies and colliders, in the x–y plane.
//
// Contacts: after each step the behaviours on a collider's object, and on the
// object of the body it moves with if that is another one, hear of
//  - OnTriggerEnter / OnTriggerExit when either collider is a trigger,
//  - OnCollisionEnter when two solid colliders begin to touch.
// Rules kept by the engine's own pair bookkeeping (ContactTracker):
//  - a collider that is disabled or destroyed reports no exit;
//  - a collider enabled over something reports the enter at the next step;
//  - a body switched to kinematic and back reports nothing new for pairs that
//    stayed in touch;
//  - a trigger meets static colliders and every body, also kinematic ones and
//    static colliders moved by code (two static colliders that never moved do
//    not meet).
// Exits are delivered before enters; within each, pairs in the order their
// colliders joined the simulation, the earlier collider's side first. Only
// enabled behaviours of live objects hear; once either collider of a contact
// leaves (or its object is destroyed) during delivery, nothing more of that
// contact is delivered. A contact may reach a behaviour created during this
// fixed step before its Start.
class PhysicsWorld {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

  explicit PhysicsWorld(World& world);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // One fixed step: transforms moved by code reach their bodies, the
  // simulation advances, bodies write back their transforms, contacts are gathered.
  void Step(float dt);
  // Reports the contacts gathered by the last step to the behaviours.
  void DeliverContacts();

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  // The closest collider on a layer of layerMask along the ray (direction need not
  // be normalised; maxDistance is capped at 10000 units). Triggers only if asked.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
               bool hitTriggers = false) const;
  // The colliders (triggers too) on a layer of layerMask that contain the point,
  // in the order they joined the simulation.
  std::vector<Collider*> OverlapPoint(Vec3 point, std::uint32_t layerMask = kAllLayers) const;
  // A mask of the named layers (ProjectSettings::layers). Throws DataError for an unknown name.
  std::uint32_t LayerMask(std::initializer_list<std::string_view> layerNames) const;
  std::uint32_t LayerMask(const std::vector<std::string>& layerNames) const;

  // Outlines every participating collider (solid and trigger in two colours).
  void DebugDraw(DrawContext& context) const;

  // Inspection, for tests and tools.
  size_t BodyCount() const;
  size_t TouchingPairCount() const { return tracker_.Pairs().size(); }

 private:
  friend class Collider;
  friend class PhysicsCallbacks;
  friend class Rigidbody;

  enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };
  struct Event {
    EventKind kind;
    ContactTracker::Pair pair;
    Vec3 point;
    Vec3 normal;            // from first towards second (solid contacts)
    Vec3 relativeVelocity;  // second's velocity minus first's
  };
  struct BeginRecord {
    std::uint64_t key;
    Vec3 point, normal, relativeVelocity;  // as in Event
  };
  struct Found {
    ContactTracker::Pair pair;
    const b2Contact* contact;  // nullptr when found by the engine's own overlap test
  };

  // Called by the components.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // Called by Box2D during a step.
  bool ShouldCollide(const b2Fixture& a, const b2Fixture& b) const;
  void RecordBegin(b2Contact& contact);

  bool LayersMeet(int a, int b) const;
  bool LayerInMask(int layer, std::uint32_t mask) const;
  void PrepareBodies();
  void PrepareColliders();
  void PlaceCollider(Collider& collider);
  static bool KeepsPlacement(const Collider& collider);
  Rigidbody* BodyFor(Collider& collider) const;
  void DetachFixture(Collider& collider);
  void DestroyFixtureOnly(Collider& collider);
  void CreateFixture(Collider& collider, b2Body& body);
  void WriteBackPoses();
  void KeepPlacementsOfWrittenBack();
  void GatherContacts();
  void FindMoverOverlaps(std::vector<Found>& found);
  Event MakeEvent(EventKind kind, const ContactTracker::Pair& pair, const std::vector<Found>& found) const;
  void Deliver(const Event& event, bool firstSide);
  static bool Live(const Event& event);

  World& world_;
  std::unique_ptr<PhysicsCallbacks> callbacks_;
  std::unique_ptr<b2World> b2_;
  std::vector<Rigidbody*> bodies_;     // participating, in the order they joined
  std::vector<Collider*> colliders_;   // participating, in the order they joined
  ContactTracker tracker_;
  std::unique_ptr<MoverPairs> moverPairs_;
  std::uint64_t fixturesMade_ = 0;
  std::vector<BeginRecord> begins_;    // solid pairs Box2D saw begin during this step
  std::vector<Event> events_;          // gathered by Step, delivered by DeliverContacts
  std::uint32_t nextSerial_ = 1;
  bool rebindAll_ = false;             // a body came or went: every collider checks what it attaches to
  std::uint64_t bindEpoch_ = 1;        // moves on when a body comes or goes or the world's structure changes
  std::uint64_t seenStructure_ = 0;
};

}  // namespace engine
