#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"
#include "game/enemies/BossLife.h"

namespace engine {
class Animator;
class Rigidbody;
struct Contact;
}  // namespace engine

namespace game {

class GameManager;
class LevelHero;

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
class Boss03Manager : public LevelObject {
 public:
  static constexpr float bodyVelocity = 4;  // rising speed, units per second
  static constexpr float explosionDepth = -1;
  static constexpr int startHits = 3;

  // --- scene data ---
  engine::PrefabRef explodeParticles;
  engine::ObjectRef bossCharacter;  // the animated figure

  // --- state ---
  bool dying = false;
  OnOff bossHarm = OnOff::on;
  int hits = startHits;
  float nextExplosionTime = 0;
  float explosionDuration = BossLife::defaultExplosionDuration;
  int explosions = 0;
  float time = 0;

  std::string_view TypeName() const override { return "Boss03Manager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnCollisionEnter(const engine::Contact& contact) override;

  void SetPause(bool state) override;
  void FixTimes(float increment) override;
  void Reset() override;
  void Hit();
  void StartDie();
  void UpdateDie();
  void HandleDestructBlockCollision(CollisionType kind, const engine::Contact& collision);
  void HandleKillerCollision(CollisionType kind, const engine::Contact& collider);
  void HandleBombCollision(CollisionType kind, engine::GameObject& bomb);

  void UpdateVelocity();
  void ResetVelocity();

  engine::Vec3 InitPosition() const { return initPosition; }
  engine::Rigidbody& Body() const { return *body; }
  engine::Animator* CharacterAnimator() const { return animator.Get(); }

 private:
  void InitReferences();
  void InitValues();
  bool Paused() const;

  engine::Ref<GameManager> gameManager;
  engine::Ref<LevelHero> playerManager;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Rigidbody> body;
  engine::Vec3 initPosition;
};

}  // namespace game
