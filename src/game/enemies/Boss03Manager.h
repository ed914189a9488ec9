#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"
#include "game/enemies/BossLife.h"

namespace engine {
class Animator;
class Rigidbody;
struct Contact;
}  // namespace engine

namespace game {

// The boss of world 3 (tag "Boss03"): a caramel golem that rises through the
// level while the hero is at its height or above, so the hero must keep
// climbing ahead of it. Three bomb hits destroy it (no score, no key).
//
// The object carries a dynamic Rigidbody (rotation frozen) driven by velocity
// every frame while alive and kinematic while dying, and a solid collider that
// bombs hit; what the body does while the hero is below it is its Rigidbody's
// settings (the arena's golem has no gravity and keeps rising).
//
// A pause freezes the figure; resuming lets it move again unless the boss is
// dying (the figure stays frozen while it explodes).
class Boss03Manager : public BossLife {
 public:
  static constexpr float bodyVelocity = 4;  // rising speed, units per second
  static constexpr float explosionDepth = -1;
  static constexpr int startHits = 3;

  // --- scene data ---
  engine::ObjectRef bossCharacter;  // the animated figure
  // explodeParticles, and the life's state: BossLife

  // --- state ---
  OnOff bossHarm = OnOff::on;

  Boss03Manager() : BossLife(startHits, explosionDepth) {}
  std::string_view TypeName() const override { return "Boss03Manager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  void SetPause(bool state) override;
  void Reset() override;
  void Hit() override;
  void StartDie() override;

  void UpdateVelocity();
  void ResetVelocity();

  engine::Vec3 InitPosition() const { return initPosition; }
  engine::Rigidbody& Body() const { return *body; }
  engine::Animator* CharacterAnimator() const { return animator.Get(); }

 private:
  void InitReferences();
  void InitValues();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Rigidbody> body;
  engine::Vec3 initPosition;
};

}  // namespace game
