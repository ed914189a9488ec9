#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"
#include "game/enemies/BossLife.h"

namespace engine {
class Rigidbody;
struct Contact;
}  // namespace engine

namespace game {

class SawCapManager;

// The boss of world 1 (tag "Boss01"): a wheeled candy-crusher that chases the
// hero from behind and carries a saw cannon that keeps aiming one unit above
// the hero. The cannon is a SawCapManager with vectorShooting whose `boss01`
// link is this boss, so it fires only while the boss is not dying. Nothing in
// the game hurts this boss: it dies when it runs into a "BossKiller" volume.
// The hero that touches its body loses three lives (the hero's side).
//
// The object carries a dynamic Rigidbody (rotation frozen) driven by velocity
// every frame while alive, made kinematic while dying, and a solid collider.
class Boss01Manager : public BossLife {
 public:
  // --- fixed tuning ---
  static constexpr float gravity = -10;                // vertical velocity every frame, units per second
  static constexpr float bodyVelocity = 20;            // base horizontal speed, units per second
  static constexpr float wheelAngularVelocity = -50;   // degrees about z per frame
  static constexpr float escapedDistance = 20;         // units: the hero farther ahead makes the boss speed up
  static constexpr float caughtUpDistance = 5;         // units: the hero this close ahead slows it down
  static constexpr float escapedFactor = 1.2f, caughtUpFactor = 0.5f;
  static constexpr float aimAbove = 1;                 // units above the hero's centre
  static constexpr float aimTurnSpeed = 10;            // interpolation factor per second
  static constexpr float explosionDepth = -1;
  static constexpr int startHits = 1;

  // --- scene data ---
  engine::ObjectRef wheel;   // turned every frame
  engine::ObjectRef cannon;  // carries a SawCapManager
  // explodeParticles, and the life's state (dying is read by the cannon): BossLife

  // --- state ---
  OnOff bossHarm = OnOff::on;

  Boss01Manager() : BossLife(startHits, explosionDepth) {}
  std::string_view TypeName() const override { return "Boss01Manager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  void SetPause(bool state) override;
  void Reset() override;
  void Hit() override;
  void StartDie() override;
  // Nothing in the game hurts this boss: a bomb leaves it be.
  void HandleBombCollision(CollisionType kind, engine::GameObject& bomb) override;

  void UpdateCannon();
  void UpdatePhysics();
  void ResetPhysics();

  engine::Vec3 InitPosition() const { return initPosition; }
  engine::Rigidbody& Body() const { return *body; }
  SawCapManager& Cannon() const { return *cannonLauncher; }

 private:
  void InitReferences();
  void InitValues();

  engine::Ref<engine::Rigidbody> body;
  engine::Ref<SawCapManager> cannonLauncher;
  engine::Vec3 initPosition;
};

}  // namespace game
