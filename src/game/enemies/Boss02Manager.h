#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/enemies/BossLife.h"

namespace engine {
class Animator;
class Rigidbody;
struct Contact;
}  // namespace engine

namespace game {

class ButtonManager;
class SawCapManager;

// The boss of world 2 (tag "Boss02"): a gumball robot flanked by two saw
// cannons that rises and sinks to stay level with the hero. The cannons are
// ordinary, unlinked launchers; this boss only sets their waitDuration (0 when
// it dies, cannonWaitDuration at every reset). Bombs hurt it: each bomb that
// hits it costs one of its three hits, gives 2000 points and puts its bomb
// button back at rest, so the hero can press it again. After the eighth
// explosion of its death it leaves the level's key (`keyGO`) where it was.
//
// The object carries a dynamic Rigidbody (no gravity, rotation frozen) driven
// by velocity every physics step while alive and kinematic while dying, and a
// solid collider that bombs hit.
class Boss02Manager : public BossLife {
 public:
  static constexpr float bodyVelocity = 2.5f;       // vertical speed, units per second
  static constexpr float cannonWaitDuration = 2;    // seconds between shots, set at every reset
  static constexpr float heightBand = 1;            // units above and below the boss where it keeps its velocity
  static constexpr float bombScore = 2000;
  static constexpr float explosionDepth = -1;
  static constexpr int startHits = 3;

  // --- scene data ---
  engine::ObjectRef character;  // Animator with "Boss02", "Boss02Crash", "Boss02Die"
  engine::ObjectRef cannonLeft, cannonRight;  // each with a SawCapManager
  engine::PrefabRef keyGO;
  engine::ObjectRef bombButton;  // a ButtonManager linked to the bomb generator
  // explodeParticles, and the life's state: BossLife

  // --- state ---
  OnOff bossHarm = OnOff::on;

  Boss02Manager() : BossLife(startHits, explosionDepth) {}
  std::string_view TypeName() const override { return "Boss02Manager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void SetPause(bool state) override;
  void Reset() override;
  void Hit() override;
  void StartDie() override;
  // Besides the hit: 2000 points, and the bomb button back at rest.
  void HandleBombCollision(CollisionType kind, engine::GameObject& bomb) override;

  void UpdateVelocity();
  void ResetVelocity();

  engine::Vec3 InitPosition() const { return initPosition; }
  engine::Rigidbody& Body() const { return *body; }
  engine::Animator* CharacterAnimator() const { return characterAnimator.Get(); }

 private:
  void InitReferences();
  void InitValues();
  void SetCannonsWait(float wait);
  void OnLastExplosion() override;  // the level's key

  engine::Ref<ButtonManager> buttonManager;
  engine::Ref<engine::Animator> characterAnimator;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<SawCapManager> leftLauncher, rightLauncher;
  engine::Vec3 initPosition;
};

}  // namespace game
