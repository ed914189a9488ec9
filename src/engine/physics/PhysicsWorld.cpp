/*
 * Runs a Box2D world in step with the engine's transforms and turns its contacts into events for
 * behaviours. A step pushes transforms and settings into the bodies, places the fixtures,
 * simulates, writes poses back and gathers contacts; the events then wait in events_ for
 * DeliverContacts. That order matters, since a collider can attach only to a body that is already
 * made, and overlaps are tested at the poses after the solve. Joining merely lists a member until
 * the next step makes its Box2D object, while leaving destroys that object at once. A serial per
 * participation identifies a collider in pair keys and exposes events that have outlived it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/MoverPairs.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Drawable.h"

// Box2D times every step and every island of it for a profile this engine
// never reads, with a clock read each time: a tenth of a busy level's physics.
// These stand in for the library's own (the dynamic linker binds the library's
// calls to the program's definitions): the profile reads zero.
#ifdef __EMSCRIPTEN__
b2Timer::b2Timer() = default;  // Box2D keeps no clock fields in a browser (and links statically there)
#else
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
#endif
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {

namespace {

// Box2D's own defaults: enough for stacked boxes at 60 Hz.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMaxRayDistance = 1.0e4f;   // units; Box2D needs a finite ray
constexpr float kMinExtent = b2_linearSlop;  // smallest half size or radius Box2D handles well, units
// A fixture's place on its body, recomputed after its object moved, counts as
// unchanged within these: float noise of a moving body must not rebuild fixtures.
constexpr float kPlacementTolerance = 1.0e-3f;       // units
constexpr float kAngleTolerance = 1.0e-3f;           // radians
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDegreesPerRadian = 57.2957795130823208768f;
constexpr int kCircleSegments = 24;
constexpr Color kSolidColour{0.3f, 1.0f, 0.4f, 1.0f};
constexpr Color kTriggerColour{1.0f, 0.85f, 0.2f, 1.0f};

// Turns the x axis by the rotation and takes the angle of its x–y part. A quarter turn about z
// sends (1, 0, 0) to (0, 1, 0), and atan2(1, 0) gives about 1.571.
float ZRadians(const Quat& q) {
  Vec3 r = q.Rotate({1, 0, 0});
  return std::atan2(r.y, r.x);
}

// Box2D offers user data only through a non-const accessor; reading it changes nothing.
Collider* ColliderOf(const b2Fixture& f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
}

Vec3 ToVec3(b2Vec2 v) { return {v.x, v.y, 0}; }

bool IsDynamic(const b2Body& b) { return b.GetType() == b2_dynamicBody; }

// Pushes a transform moved by code to its body. True when the body moved.
bool SyncToBody(b2Body& body, const Transform& t, BodySync& s) {
  if (t.Version() == s.version) return false;
  s.version = t.Version();
  Vec3 p = t.Position();
  Quat q = t.Rotation();
  bool moved = p.x != s.seenPosition.x || p.y != s.seenPosition.y;
  bool turned = !(q == s.seenRotation);
  if (!moved && !turned) return false;
  // The half that did not change is taken from the body itself, so a pure move leaves its angle
  // exactly as the solver had it, and a pure turn leaves its position.
  b2Vec2 at = moved ? b2Vec2(p.x, p.y) : body.GetPosition();
  float angle = turned ? ZRadians(q) : body.GetAngle();
  body.SetTransform(at, angle);
  if (body.GetType() != b2_staticBody) body.SetAwake(true);
  s.seenPosition = p;
  s.seenRotation = q;
  // Remembers the pose given to the body, so that WriteBackPoses later sees only what the
  // simulation changed.
  s.bodyX = at.x;
  s.bodyY = at.y;
  s.bodyAngle = angle;
  return true;
}

// Records transform and body as agreeing, so neither direction of the sync reports a change until
// one of them moves.
BodySync StartSync(const Transform& t, const b2Body& body) {
  return {t.Version(), t.Position(), t.Rotation(), body.GetPosition().x, body.GetPosition().y, body.GetAngle()};
}

template <class F>
class QueryFunction final : public b2QueryCallback {
 public:
  explicit QueryFunction(F f) : f_(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override {
    f_(*fixture);
    // True tells Box2D to go on to the next fixture; false would end the query at the first one.
    return true;
  }

 private:
  F f_;
};

template <class F>
class RayFunction final : public b2RayCastCallback {
 public:
  explicit RayFunction(F f) : f_(std::move(f)) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return f_(*fixture, point, normal, fraction);
  }

 private:
  F f_;
};

// Where two shapes meet (or come closest), and how fast they close there.
void Measure(const b2Fixture& a, const b2Fixture& b, Vec3& point, Vec3& relativeVelocity) {
  b2DistanceInput in;
  in.proxyA.Set(a.GetShape(), 0);
  in.proxyB.Set(b.GetShape(), 0);
  in.transformA = a.GetBody()->GetTransform();
  in.transformB = b.GetBody()->GetTransform();
  // Counts the radii, so for shapes that are apart the two points lie on the outlines and not,
  // say, at a circle's centre.
  in.useRadii = true;
  b2SimplexCache cache;
  // Zero makes b2Distance start afresh instead of from an earlier result; the struct does not set
  // this field itself.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  b2Vec2 p = 0.5f * (out.pointA + out.pointB);
  point = ToVec3(p);
  relativeVelocity = ToVec3(b.GetBody()->GetLinearVelocityFromWorldPoint(p) - a.GetBody()->GetLinearVelocityFromWorldPoint(p));
}

}  // namespace

// The callbacks object only stores the reference it is given, so it can be built while the members
// are still being set up. Box2D keeps the raw pointers passed to it below, so callbacks_ must live
// as long as b2_ may call them.
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      callbacks_(std::make_unique<PhysicsCallbacks>(*this)),
      b2_(std::make_unique<b2World>(b2Vec2(0, world.Settings().gravityY))),
      moverPairs_(std::make_unique<MoverPairs>()) {
  b2_->SetContactFilter(callbacks_.get());
  b2_->SetContactListener(callbacks_.get());
  // A body moved by code, or a static collider moved under a resting one, must
  // be seen at once; and a game this size never needs sleeping bodies.
  b2_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
  // The Box2D world frees every body and fixture; leave no pointer to them behind.
  for (Collider* c : colliders_) {
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->attachedTo_ = nullptr;
    c->serial_ = 0;
  }
  for (Rigidbody* rb : bodies_) {
    rb->body_ = nullptr;
    rb->participating_ = false;
  }
}

// --- membership ---

void PhysicsWorld::AddBody(Rigidbody& body) {
  // Adding twice does nothing. PrepareBodies makes the Box2D body at the next step, so settings
  // written before then still count.
  if (body.participating_) return;
  body.participating_ = true;
  bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (!body.participating_) return;
  body.participating_ = false;
  std::erase(bodies_, &body);
  // Added and removed between two steps: no Box2D body exists yet, so no collider can be attached
  // to it.
  if (!body.body_) return;
  // Saved before the body is destroyed: PrepareBodies starts a new body from these two fields, so
  // one that leaves and rejoins can carry on at its old speed.
  body.velocity_ = body.Velocity();
  body.angularVelocity_ = body.body_->GetAngularVelocity();
  body.pendingForce_ = {};
  // Its fixtures go with it; the colliders find a new home at the next step and
  // keep their pairs while they stay in touch.
  for (Collider* c : colliders_) {
    // The pointers are cleared before DestroyBody frees the fixtures. A null fixture_ also makes
    // PrepareColliders place the collider again.
    if (c->attachedTo_ != &body) continue;
    c->fixture_ = nullptr;
    c->attachedTo_ = nullptr;
  }
  b2_->DestroyBody(body.body_);
  body.body_ = nullptr;
  // Without this, BodyFor would go on answering with this body from its cache.
  rebindAll_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.serial_ != 0) return;
  // A new number for each participation: a collider that leaves and returns gets new pair keys, so
  // what it touches is reported as an enter again.
  collider.serial_ = nextSerial_++;
  colliders_.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.serial_ == 0) return;
  // Has to run before the serial is cleared, since the tracker finds the pairs by it. Events
  // already queued for this collider then fail the serial test in Live and are dropped.
  tracker_.Forget(collider.serial_);
  collider.serial_ = 0;
  DetachFixture(collider);
  std::erase(colliders_, &collider);
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
  events_.clear();  // the World delivers after every step; anything left is stale
  PrepareBodies();
  PrepareColliders();
  // RecordBegin fills this list while b2_->Step runs, so it is emptied just before.
  begins_.clear();
  b2_->Step(dt, kVelocityIterations, kPositionIterations);
  WriteBackPoses();
  // Needs the version counts that WriteBackPoses has just stored in the bodies, and resets them.
  KeepPlacementsOfWrittenBack();
  GatherContacts();
}

void PhysicsWorld::PrepareBodies() {
  for (Rigidbody* rb : bodies_) {
    Transform& t = rb->transform();
    if (rb->body_) {
      rb->ApplySettings();
      SyncToBody(*rb->body_, t, rb->sync_);
      continue;
    }
    b2BodyDef def;
    def.type = rb->isKinematic ? b2_kinematicBody : b2_dynamicBody;
    Vec3 p = t.Position();
    def.position.Set(p.x, p.y);
    def.angle = ZRadians(t.Rotation());
    def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    // Box2D's fixedRotation stops torques from turning the body, but a starting spin would still
    // carry on, so it begins at zero.
    def.angularVelocity = rb->freezeRotation ? 0.0f : rb->angularVelocity_;
    def.linearDamping = rb->drag;
    def.angularDamping = rb->angularDrag;
    def.fixedRotation = rb->freezeRotation;
    def.gravityScale = rb->useGravity ? 1.0f : 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = b2_->CreateBody(&def);
    // A force held back while there was no body acts once, in the coming step, and is then
    // cleared.
    if (rb->pendingForce_.SqrLength() > 0) rb->body_->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
    rb->pendingForce_ = {};
    rb->applied_ = rb->Current();
    // The body has no fixtures yet; ApplyMass waits until PrepareColliders has placed them.
    rb->massDirty_ = true;
    rb->sync_ = StartSync(t, *rb->body_);
    // Colliders already in the simulation under this object move onto the new body.
    rebindAll_ = true;
  }
}

void PhysicsWorld::PrepareColliders() {
  // A new epoch makes the answers cached by BodyFor stale, so each collider placed from now on
  // searches its parent chain again.
  if (rebindAll_ || world_.StructureChanges() != seenStructure_) {
    ++bindEpoch_;
    seenStructure_ = world_.StructureChanges();
  }
  for (Collider* c : colliders_) {
    bool check = rebindAll_ || !c->fixture_ || c->transform().Version() != c->placedVersion_ ||
                 !(c->Shape() == c->placedShape_) || c->isTrigger != c->placement_.sensor;
    if (check) {
      PlaceCollider(*c);
    } else if (c->friction != c->placedFriction_ || c->bounciness != c->placedBounciness_) {
      // A change of friction or bounciness alone is set on the existing fixture, which spares a
      // rebuild.
      c->fixture_->SetFriction(c->friction);
      c->fixture_->SetRestitution(c->bounciness);
      // Box2D mixes the values of both fixtures when a contact is made and keeps the result, so
      // contacts that exist must be told to mix again. With its default rule, friction 0.4 against
      // 0.9 gives sqrt(0.36) = 0.6. The body's list also holds contacts of its other fixtures,
      // which are passed over.
      for (b2ContactEdge* e = c->fixture_->GetBody()->GetContactList(); e; e = e->next) {
        if (e->contact->GetFixtureA() != c->fixture_ && e->contact->GetFixtureB() != c->fixture_) continue;
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
      }
      c->placedFriction_ = c->friction;
      c->placedBounciness_ = c->bounciness;
    }
  }
  // Cleared after the loop, because the loop reads it for each collider.
  rebindAll_ = false;
  // Runs once all fixtures are in place, so a body whose colliders changed several times in this
  // pass works out its mass once.
  for (Rigidbody* rb : bodies_)
    if (rb->massDirty_) rb->ApplyMass();
}

Rigidbody* PhysicsWorld::BodyFor(Collider& collider) const {
  // The answer changes only when a body comes or goes or a parent changes.
  if (collider.bodyForEpoch_ == bindEpoch_) return collider.bodyFor_;
  collider.bodyForEpoch_ = bindEpoch_;
  // A search that finds nothing is cached too, as nullptr, so static colliders do not climb the
  // parent chain again in the same epoch.
  collider.bodyFor_ = nullptr;
  for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    // A Rigidbody that is not participating or has no Box2D body is passed over, and the search
    // goes on to its parents.
    if (rb && rb->participating_ && rb->body_) {
      collider.bodyFor_ = rb;
      break;
    }
  }
  return collider.bodyFor_;
}

// Brings one collider's fixture in line with its transform and fields: pick the body, work out the
// shape in that body's frame, and rebuild the fixture only when the result differs from what is
// there.
void PhysicsWorld::PlaceCollider(Collider& c) {
  Rigidbody* target = BodyFor(c);
  // A fixture cannot change bodies, so the old one goes first. This also covers a static collider
  // that gains a Rigidbody: its own body is destroyed and the fixture is made on the new one.
  if ((c.fixture_ || c.ownBody_) && target != c.attachedTo_) DetachFixture(c);
  const Transform& t = c.transform();
  b2Body* body = nullptr;
  if (target) {
    body = target->body_;
    c.attachedTo_ = target;
  } else {
    if (!c.ownBody_) {
      b2BodyDef def;
      Vec3 p = t.Position();
      def.position.Set(p.x, p.y);
      def.angle = ZRadians(t.Rotation());
      c.ownBody_ = b2_->CreateBody(&def);
      c.ownSync_ = StartSync(t, *c.ownBody_);
      // Being created in place is not a move. The flag turns true when code later moves or turns
      // the transform, and stays so until the collider is detached; from then on FindMoverOverlaps
      // treats it as a mover.
      c.movedEver_ = false;
    } else if (SyncToBody(*c.ownBody_, t, c.ownSync_)) {
      c.movedEver_ = true;
    }
    body = c.ownBody_;
  }
  // Noted before the early returns; otherwise an unchanged collider would be checked again at
  // every step.
  c.placedVersion_ = t.Version();
  if (!target && KeepsPlacement(c)) return;

  // The shape as it should sit on the body now.
  Collider::WorldShape w = c.ShapeInWorld();
  const b2Transform& xf = body->GetTransform();
  float dx = w.center.x - xf.p.x, dy = w.center.y - xf.p.y;
  Collider::Placement want;
  want.circle = w.circle;
  want.sensor = c.isTrigger;
  // Undoes the body's rotation on the offset. For a body at (2, 0) turned a quarter (c = 0, s = 1)
  // and a shape centred at (2, 3), dx = 0 and dy = 3 give (3, 0): three units along the body's own
  // x axis.
  want.x = xf.q.c * dx + xf.q.s * dy;
  want.y = -xf.q.s * dx + xf.q.c * dy;
  if (w.circle) {
    // A shape scaled down to nothing still gets a small valid size.
    want.radius = std::max(kMinExtent, w.radius);
  } else {
    // Wraps the difference to within half a turn either way: 6.2 radians becomes about -0.083.
    want.angle = std::remainder(w.angle - xf.q.GetAngle(), kTwoPi);
    want.halfWidth = std::max(kMinExtent, w.halfWidth);
    want.halfHeight = std::max(kMinExtent, w.halfHeight);
  }
  const Collider::Placement& had = c.placement_;
  // Sizes do not depend on the body's pose and are compared exactly; offset and angle get the
  // tolerances. The comparison is with the placement the fixture was built from, which is not
  // updated when it counts as the same, so small drifts cannot add up unnoticed.
  bool same = c.fixture_ && want.circle == had.circle && want.sensor == had.sensor &&
              want.halfWidth == had.halfWidth && want.halfHeight == had.halfHeight && want.radius == had.radius &&
              std::fabs(want.x - had.x) <= kPlacementTolerance && std::fabs(want.y - had.y) <= kPlacementTolerance &&
              std::fabs(std::remainder(want.angle - had.angle, kTwoPi)) <= kAngleTolerance;
  // Recorded even when the fixture stays, so the next comparisons start from the latest fields and
  // transform.
  c.placedShape_ = c.Shape();
  c.placedRotation_ = t.Rotation();
  c.placedScale_ = t.LossyScale();
  if (same && c.friction == c.placedFriction_ && c.bounciness == c.placedBounciness_) return;

  if (c.fixture_) {
    // Any fixture left here is on this body, because a change of body has detached it above. The
    // tracker knows pairs by serial, so a rebuild alone ends no contact.
    body->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
  }
  c.placement_ = want;
  CreateFixture(c, *body);
  // Replacing a fixture changes what the mass is spread over; PrepareColliders applies it after
  // its loop.
  if (target) target->massDirty_ = true;
}

// Valid only for a collider on its own static body, after SyncToBody has brought that body to the
// transform.
bool PhysicsWorld::KeepsPlacement(const Collider& c) {
  // A shape centred on its own static body, moved without turning or scaling:
  // it sits at the body's origin exactly as when its placement was last worked
  // out, so working it out again would find it the same.
  if (!c.fixture_ || c.placement_.x != 0 || c.placement_.y != 0 || c.isTrigger != c.placement_.sensor ||
      c.friction != c.placedFriction_ || c.bounciness != c.placedBounciness_)
    return false;
  const Collider::ShapeFields shape = c.Shape();
  if (!(shape == c.placedShape_) || !(shape.center == Vec3{})) return false;
  const Transform& t = c.transform();
  const Vec3 p = t.Position();
  // With an infinite or NaN position the offset from the body would come out as NaN and not zero,
  // so the full calculation is left to run.
  return std::isfinite(p.x) && std::isfinite(p.y) && t.Rotation() == c.placedRotation_ &&
         t.LossyScale() == c.placedScale_;
}

void PhysicsWorld::CreateFixture(Collider& c, b2Body& body) {
  const Collider::Placement& p = c.placement_;
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (p.circle) {
    circle.m_p.Set(p.x, p.y);
    circle.m_radius = p.radius;
    def.shape = &circle;
  } else {
    box.SetAsBox(p.halfWidth, p.halfHeight, b2Vec2(p.x, p.y), p.angle);
    def.shape = &box;
  }
  def.isSensor = p.sensor;
  def.density = p.sensor ? 0.0f : 1.0f;  // Rigidbody::ApplyMass scales unit density to the body's mass
  def.friction = c.friction;
  def.restitution = c.bounciness;
  // ColliderOf reads this pointer back, so the fixture must be destroyed before the collider is;
  // RemoveCollider does so through DetachFixture.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  // Box2D copies the shape, so the local box and circle may go out of scope.
  c.fixture_ = body.CreateFixture(&def);
  // A rebuilt fixture can land at the address of the old one; this number lets MoverPairs tell
  // them apart.
  c.fixtureMade_ = ++fixturesMade_;
  c.placedFriction_ = c.friction;
  c.placedBounciness_ = c.bounciness;
}

// Takes the collider off whichever body carries it, a Rigidbody's or its own. Serial and tracked
// pairs are left alone, so PlaceCollider can move a collider between bodies without ending its
// contacts.
void PhysicsWorld::DetachFixture(Collider& c) {
  if (c.fixture_ && c.attachedTo_ && c.attachedTo_->body_) {
    c.attachedTo_->body_->DestroyFixture(c.fixture_);
    // The mass is updated here and now, as the collider may be leaving for good.
    c.attachedTo_->ApplyMass();
  }
  c.fixture_ = nullptr;
  c.attachedTo_ = nullptr;
  if (c.ownBody_) {
    b2_->DestroyBody(c.ownBody_);  // and its fixture
    c.ownBody_ = nullptr;
  }
  c.movedEver_ = false;
  c.placement_ = {};
}

void PhysicsWorld::WriteBackPoses() {
  for (Rigidbody* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b) continue;
    b2Vec2 p = b->GetPosition();
    float a = b->GetAngle();
    BodySync& s = rb->sync_;
    // Compared with the pose last exchanged, so a body at rest writes nothing and its transform
    // keeps its version.
    bool moved = p.x != s.bodyX || p.y != s.bodyY;
    bool turned = a != s.bodyAngle;
    if (!moved && !turned) continue;
    Transform& t = rb->transform();
    const std::uint64_t before = t.Version();
    // The simulation knows only x and y; the object keeps its depth.
    if (moved) t.SetPosition({p.x, p.y, t.Position().z});
    if (turned) {
      Quat r = t.Rotation();
      // A plain z rotation is written whole; any other keeps its tilt and turns by the step's spin.
      t.SetRotation(r.x == 0 && r.y == 0 ? Quat::FromZ(a * kDegreesPerRadian)
                                         : Quat::FromZ((a - s.bodyAngle) * kDegreesPerRadian) * r);
    }
    // With the new version recorded, the next SyncToBody does not mistake this write for a move by
    // code. Position and rotation are read back from the transform because they may differ from
    // the body's values by rounding.
    s = {t.Version(), t.Position(), t.Rotation(), p.x, p.y, a};
    rb->writtenBack_ = t.Version() - before;
  }
}

void PhysicsWorld::KeepPlacementsOfWrittenBack() {
  // A collider riding a body sits where it sat on it when the only change to
  // its transform since it was placed is the body's own write-back: its check
  // at the next step would find the placement the same, so it is skipped.
  for (Collider* c : colliders_) {
    const Rigidbody* rb = c->attachedTo_;
    if (!rb || rb->writtenBack_ == 0 || !c->fixture_) continue;
    const std::uint64_t version = c->transform().Version();
    // If the collider was placed at version 10 and the write-back added 2, a version of 12 means
    // nothing else touched the transform, and the placement is marked as current. At 13 something
    // else did, and the next step checks it.
    if (c->placedVersion_ + rb->writtenBack_ == version && c->friction == c->placedFriction_ &&
        c->bounciness == c->placedBounciness_)
      c->placedVersion_ = version;
  }
  // WriteBackPoses skips bodies that did not move, so an old count would otherwise be taken for a
  // new write.
  for (Rigidbody* rb : bodies_) rb->writtenBack_ = 0;
}

// --- contacts ---

bool PhysicsWorld::LayersMeet(int a, int b) const {
  // A layer number outside 0 to kMaxLayers - 1 meets nothing, and the settings are not asked about
  // it.
  if (a < 0 || b < 0 || a >= ProjectSettings::kMaxLayers || b >= ProjectSettings::kMaxLayers) return false;
  return world_.Settings().LayersMeet(a, b);
}

bool PhysicsWorld::LayerInMask(int layer, std::uint32_t mask) const {
  // The range is tested before the shift, which is undefined for a negative or too large count.
  // Mask 5 has bits 0 and 2 set and so accepts layers 0 and 2.
  return layer >= 0 && layer < ProjectSettings::kMaxLayers && ((mask >> layer) & 1u);
}

// Box2D's filter, the mover search and the still-touching test share this rule, so they agree on
// which layers meet.
bool PhysicsWorld::ShouldCollide(const b2Fixture& a, const b2Fixture& b) const {
  return LayersMeet(ColliderOf(a)->gameObject().Layer(), ColliderOf(b)->gameObject().Layer());
}

void PhysicsWorld::RecordBegin(b2Contact& contact) {
  b2Fixture* fa = contact.GetFixtureA();
  b2Fixture* fb = contact.GetFixtureB();
  // Sensors have no contact points to record; MakeEvent measures trigger pairs after the step.
  if (fa->IsSensor() || fb->IsSensor()) return;
  Collider* a = ColliderOf(*fa);
  Collider* b = ColliderOf(*fb);
  b2WorldManifold wm;
  contact.GetWorldManifold(&wm);
  int n = contact.GetManifold()->pointCount;
  b2Vec2 p(0, 0);
  for (int i = 0; i < n; ++i) p += wm.points[i];
  // The mean of the contact points: a box landing flat with points at x = 1 and x = 3 is reported
  // at x = 2.
  if (n > 0) p = (1.0f / float(n)) * p;
  b2Vec2 normal = wm.normal;
  b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(p) - fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
  ContactTracker::Pair pair = ContactTracker::MakePair(*a, a->serial_, *b, b->serial_, false);
  // Box2D's order of A and B need not follow the serials. The record is kept as seen from first to
  // second, so both vectors turn round when MakePair has swapped the two.
  if (pair.first != a) {
    normal = -normal;
    rel = -rel;
  }
  begins_.push_back({pair.key, ToVec3(p), ToVec3(normal), ToVec3(rel)});
}

void PhysicsWorld::FindMoverOverlaps(std::vector<Found>& found) {
  // Box2D makes no contacts between two bodies that are not dynamic; a trigger
  // among them still meets what a kinematic body or a moved static collider reaches.
  auto isMover = [](const Collider& c) { return c.attachedTo_ ? c.attachedTo_->applied_.isKinematic : c.movedEver_; };
  for (Collider* c : colliders_) {
    const b2Fixture* f = c->fixture_;
    // Still colliders are added as well, since a mover needs them to meet. Those on dynamic bodies
    // are left out because Box2D makes their contacts itself.
    if (f && !IsDynamic(*f->GetBody())) moverPairs_->Add({c, c->serial_, f, c->fixtureMade_, isMover(*c)});
  }
  auto reaches = [](const Collider& mover, const Collider& other) {
    const b2Fixture& f = *mover.fixture_;
    const b2Fixture& g = *other.fixture_;
    return b2TestOverlap(f.GetShape(), 0, g.GetShape(), 0, f.GetBody()->GetTransform(), g.GetBody()->GetTransform());
  };
  for (const auto& [a, b] : moverPairs_->Update()) {
    const b2Fixture& f = *a->fixture_;
    const b2Fixture& g = *b->fixture_;
    // Colliders on one body move as one and do not meet each other.
    if (f.GetBody() == g.GetBody()) continue;
    if (!f.IsSensor() && !g.IsSensor()) continue;  // solid pairs here only stay, never start (StillTouching)
    if (!ShouldCollide(f, g)) continue;
    // Each mover measures from its own side, as it looks for what it reaches.
    if (!(isMover(*a) && reaches(*a, *b)) && !(isMover(*b) && reaches(*b, *a))) continue;
    // There is no Box2D contact behind such a pair, so MakeEvent has to measure it. It is always a
    // trigger pair, as solid ones were passed over above.
    found.push_back({ContactTracker::MakePair(*a, a->serial_, *b, b->serial_, true), nullptr});
  }
}

void PhysicsWorld::GatherContacts() {
  std::vector<Found> found;
  for (b2Contact* k = b2_->GetContactList(); k; k = k->GetNext()) {
    // The list also holds contacts whose boxes overlap while the shapes are still apart.
    if (!k->IsTouching()) continue;
    b2Fixture* fa = k->GetFixtureA();
    b2Fixture* fb = k->GetFixtureB();
    Collider* a = ColliderOf(*fa);
    Collider* b = ColliderOf(*fb);
    found.push_back({ContactTracker::MakePair(*a, a->serial_, *b, b->serial_, fa->IsSensor() || fb->IsSensor()), k});
  }
  FindMoverOverlaps(found);

  std::vector<ContactTracker::Pair> pairs;
  pairs.reserve(found.size());
  for (const Found& f : found) pairs.push_back(f.pair);
  std::vector<ContactTracker::Pair> enters, exits;
  // Asked about tracked pairs that were not found this step, for example after a body turned
  // kinematic and Box2D dropped the contact. The shapes are tested where they now stand, and a
  // pair that has come onto one body or whose layers no longer meet is let go.
  auto stillTouching = [this](const ContactTracker::Pair& p) {
    const b2Fixture* fa = p.first->fixture_;
    const b2Fixture* fb = p.second->fixture_;
    if (!fa || !fb || fa->GetBody() == fb->GetBody() || !ShouldCollide(*fa, *fb)) return false;
    return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                         fb->GetBody()->GetTransform());
  };
  tracker_.Update(std::move(pairs), stillTouching, enters, exits);
  if (enters.empty() && exits.empty()) return;

  // MakeEvent searches this list by key, so it must be sorted first; steps without changes have
  // already returned.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.pair.key < b.pair.key; });
  // Exits are queued ahead of enters. The end of a solid contact makes no event.
  for (const auto& p : exits)
    if (p.trigger) events_.push_back(MakeEvent(EventKind::TriggerExit, p, found));
  for (const auto& p : enters)
    events_.push_back(MakeEvent(p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p, found));
}

// Fills in an event as seen from the pair's first collider: the normal points from first to
// second, and the velocity is second minus first. Deliver turns both round where the receiving
// side needs it.
PhysicsWorld::Event PhysicsWorld::MakeEvent(EventKind kind, const ContactTracker::Pair& pair,
                                            const std::vector<Found>& found) const {
  Event e{kind, pair, {}, {}, {}};
  if (kind == EventKind::CollisionEnter) {
    // Best: what Box2D saw as they met, before the solver stopped them.
    for (const BeginRecord& r : begins_) {
      if (r.key != pair.key) continue;
      e.point = r.point;
      e.normal = r.normal;
      e.relativeVelocity = r.relativeVelocity;
      return e;
    }
    auto it = std::lower_bound(found.begin(), found.end(), pair.key,
                               [](const Found& f, std::uint64_t k) { return f.pair.key < k; });
    if (it != found.end() && it->pair.key == pair.key && it->contact) {
      b2WorldManifold wm;
      it->contact->GetWorldManifold(&wm);
      // Box2D's normal points from fixture A to fixture B, so it is reversed when A is the pair's
      // second collider.
      bool flipped = ColliderOf(*it->contact->GetFixtureA()) != pair.first;
      e.normal = ToVec3(flipped ? -wm.normal : wm.normal);
    }
  }
  // Triggers come straight here and keep a zero normal; so do solid pairs with no begin record,
  // whose normal may have been set above.
  if (pair.first->fixture_ && pair.second->fixture_)
    Measure(*pair.first->fixture_, *pair.second->fixture_, e.point, e.relativeVelocity);
  return e;
}

// A collider that left has serial 0, and one that left and rejoined has a new serial; both fail
// the test. The serials are read through the pair's pointers, so the Collider objects must still
// exist.
bool PhysicsWorld::Live(const Event& e) {
  return e.pair.first->serial_ == e.pair.firstSerial && e.pair.second->serial_ == e.pair.secondSerial;
}

void PhysicsWorld::DeliverContacts() {
  std::vector<Event> events;
  // The queue is emptied before any hook runs, so whatever a hook does to events_ cannot disturb
  // this loop.
  events.swap(events_);
  for (const Event& e : events) {
    Deliver(e, true);
    Deliver(e, false);
  }
}

void PhysicsWorld::Deliver(const Event& e, bool firstSide) {
  // A hook called for an earlier event, or for the other side of this one, may have removed either
  // collider.
  if (!Live(e)) return;
  Collider& self = firstSide ? *e.pair.first : *e.pair.second;
  Collider& other = firstSide ? *e.pair.second : *e.pair.first;
  Contact contact;
  contact.collider = &self;
  contact.otherCollider = &other;
  contact.otherObject = &other.gameObject();
  contact.otherTag = other.gameObject().tag;
  contact.point = e.point;
  // With the first collider on the left and the second on the right, e.normal is (1, 0): the
  // second side gets it as it is, the first gets (-1, 0), pointing from the other collider towards
  // itself.
  contact.normal = firstSide ? -e.normal : e.normal;
  contact.relativeVelocity = firstSide ? e.relativeVelocity : -e.relativeVelocity;
  contact.otherRigidbody = other.attachedTo_;

  auto notify = [&](GameObject& target) {
    // Goes by index and reads the size anew each round, because a hook may add or remove
    // components and so invalidate iterators.
    for (size_t i = 0; i < target.Components().size(); ++i) {
      if (target.IsDestroyed() || !Live(e)) return;
      auto* b = dynamic_cast<Behaviour*>(target.Components()[i].get());
      if (!b || !b->IsActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter: b->OnTriggerEnter(contact); break;
        case EventKind::TriggerExit: b->OnTriggerExit(contact); break;
        case EventKind::CollisionEnter: b->OnCollisionEnter(contact); break;
      }
    }
  };
  GameObject& own = self.gameObject();
  notify(own);
  // The object with the Rigidbody also hears of contacts made by colliders on its children. This
  // is checked again because the hooks just called may have detached the collider.
  if (!Live(e) || !self.attachedTo_) return;
  GameObject& bodyObject = self.attachedTo_->gameObject();
  // When collider and body share an object, it has already been told.
  if (&bodyObject != &own) notify(bodyObject);
}

// --- queries ---

Vec3 PhysicsWorld::Gravity() const { return ToVec3(b2_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec3 gravity) { b2_->SetGravity({gravity.x, gravity.y}); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                           bool hitTriggers) const {
  Vec3 d = Vec3{direction.x, direction.y, 0}.Normalized();
  // Written as a negation so that a NaN distance fails too. A direction along z alone has no
  // length in the plane and hits nothing. On false, hit is left untouched.
  if (!(maxDistance > 0) || d.SqrLength() == 0) return false;
  float length = std::min(maxDistance, kMaxRayDistance);
  b2Vec2 from(origin.x, origin.y);
  b2Vec2 to = from + length * b2Vec2(d.x, d.y);
  bool any = false;
  RayFunction ray([&](b2Fixture& f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    // Returning -1 makes Box2D ignore this fixture and carry on with the ray unshortened.
    if (!hitTriggers && f.IsSensor()) return -1;
    Collider* c = ColliderOf(f);
    if (!LayerInMask(c->gameObject().Layer(), layerMask)) return -1;
    any = true;
    hit.point = ToVec3(point);
    hit.normal = ToVec3(normal);
    // The fraction is relative to the ray's full length: 0.25 of a ray of 8 units is a distance of
    // 2. Box2D reports fixtures in no particular order, so hit is overwritten by each nearer one
    // and ends with the nearest.
    hit.distance = fraction * length;
    hit.collider = c;
    hit.object = &c->gameObject();
    return fraction;  // only nearer hits from here on
  });
  b2_->RayCast(&ray, from, to);
  return any;
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec3 point, std::uint32_t layerMask) const {
  std::vector<Collider*> out;
  b2Vec2 p(point.x, point.y);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  QueryFunction query([&](b2Fixture& f) {
    Collider* c = ColliderOf(f);
    // The query returns fixtures whose widened tree boxes contain the point; TestPoint then asks
    // the shape itself.
    if (LayerInMask(c->gameObject().Layer(), layerMask) && f.TestPoint(p)) out.push_back(c);
  });
  b2_->QueryAABB(&query, box);
  // Sorted by serial, so the result does not depend on the layout of Box2D's tree.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
  return out;
}

// Sets one bit per named layer: indices 1 and 3 give 2 | 8 = 10. An unknown name throws instead of
// being left out, and an empty list gives 0, which matches no layer.
std::uint32_t PhysicsWorld::LayerMask(std::initializer_list<std::string_view> layerNames) const {
  std::uint32_t mask = 0;
  for (std::string_view name : layerNames) {
    int index = world_.Settings().LayerIndex(std::string(name));
    if (index < 0 || index >= ProjectSettings::kMaxLayers)
      throw DataError("unknown physics layer \"" + std::string(name) + "\"");
    mask |= 1u << index;
  }
  return mask;
}

std::uint32_t PhysicsWorld::LayerMask(const std::vector<std::string>& layerNames) const {
  std::uint32_t mask = 0;
  for (const std::string& name : layerNames) mask |= LayerMask({std::string_view(name)});
  return mask;
}

// Counts the static bodies of colliders without a Rigidbody as well.
size_t PhysicsWorld::BodyCount() const { return size_t(b2_->GetBodyCount()); }

void PhysicsWorld::DebugDraw(DrawContext& context) const {
  for (const Collider* c : colliders_) {
    // Drawn from the current transform and fields, so a change shows even before the next step
    // takes it into the simulation.
    Collider::WorldShape w = c->ShapeInWorld();
    Color colour = c->isTrigger ? kTriggerColour : kSolidColour;
    float cs = std::cos(w.angle), sn = std::sin(w.angle);
    // Turns a point of the shape's own frame by its angle and moves it to the shape's centre.
    auto at = [&](float x, float y) { return Vec3{w.center.x + cs * x - sn * y, w.center.y + sn * x + cs * y, 0}; };
    if (w.circle) {
      constexpr float kStep = kTwoPi / float(kCircleSegments);
      for (int i = 0; i < kCircleSegments; ++i) {
        float a0 = float(i) * kStep, a1 = float(i + 1) * kStep;
        context.Line(at(w.radius * std::cos(a0), w.radius * std::sin(a0)),
                     at(w.radius * std::cos(a1), w.radius * std::sin(a1)), colour);
      }
      context.Line(w.center, at(w.radius, 0), colour);  // shows the spin
    } else {
      Vec3 corners[4] = {at(-w.halfWidth, -w.halfHeight), at(w.halfWidth, -w.halfHeight),
                         at(w.halfWidth, w.halfHeight), at(-w.halfWidth, w.halfHeight)};
      // The remainder joins the last corner back to the first.
      for (int i = 0; i < 4; ++i) context.Line(corners[i], corners[(i + 1) % 4], colour);
    }
  }
}

}  // namespace engine
