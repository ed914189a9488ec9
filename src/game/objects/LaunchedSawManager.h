#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {


// A flying saw, tag "LaunchedSaw", fired by a SawCapManager: it flies straight
// at a constant speed while spinning, and shatters into `metalParticles` when
// it enters terrain (an object tagged "Terrain") after its first
// idleDuration seconds, which let it leave a launcher set in a wall. The hero
// treats it as harm; that contact leaves the saw flying.
//
// The template carries a Rigidbody (kinematic, so nothing but code changes its
// motion) and a trigger collider.
class LaunchedSawManager : public LevelObject {
 public:
  static constexpr float angularVelocity = 20;  // spin about z, radians per second
  static constexpr float idleDuration = 0.05f;  // seconds during which terrain is ignored

  // --- scene data ---
  engine::PrefabRef metalParticles;  // where the saw shatters

  // --- set by InitVelocity ---
  bool vectorDirection = false;
  engine::Quat vectorDirectionRotation;
  Direction direction = Direction::right;
  float velocity = 0;

  std::string_view TypeName() const override { return "LaunchedSawManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(const engine::Contact& contact) override;

  // Sets the saw in motion; the launcher calls it right after creating the saw.
  // With `vectorDirection` the saw turns to `rotation` and flies along its own
  // x axis; otherwise along `direction`.
  void InitVelocity(engine::Quat rotation, Direction direction, float velocity, bool vectorDirection);
  // true keeps the body's velocity and spin aside and stops it; false gives them back.
  void SetPause(bool state) override;
  void FixTimes(float increment) override;

  bool IsIdle() const { return isIdle; }
  float IdleEndTime() const { return idleEndTime; }

 private:
  void InitIdle();
  void CheckIdle();
  void HandleTerrainCollision(CollisionType collisionType, engine::Collider& collider);
  engine::Rigidbody& Body();

  engine::Ref<engine::Rigidbody> body;
  float time = 0;
  bool isIdle = true;
  float idleEndTime = 0;
  engine::Vec3 prePauseAngularVelocity, prePauseVelocity;
};

}  // namespace game
