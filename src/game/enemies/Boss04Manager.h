#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/core/Shuttle.h"
#include "game/enemies/BossLife.h"

namespace engine {
class Animator;
struct Contact;
}  // namespace engine

namespace game {

class ButtonManager;
class EnemyManager;

// The boss of world 4 (tag "Boss04"): a flying machine that patrols left and
// right above the hero, drops an enemy through its door whenever the hero
// stands right below it (at most once per spawnDuration), and carries a cabin
// (an EnemyManager of kind `boss` whose linkedBoss is this boss) that the hero
// can attack only while it is open. Its `button` (a ButtonManager whose
// linkedBoss is this boss) opens and closes the cabin: each change of the
// button calls SwitchHarm. Every hit (a cabin attack or a bomb) costs one of
// five hits, flips the button back and closes the cabin; the fifth starts the
// death, whose eighth explosion leaves the level's key 5 units below the boss.
//
// The machine is moved through its transform: its object carries a kinematic
// Rigidbody so that its colliders (the body's, the cabin's trigger) ride along
// and bombs collide with it.
class Boss04Manager : public BossLife {
 public:
  static constexpr float spawnHalfWidth = 0.5f;  // units either side of the boss's centre where the hero triggers a drop
  static constexpr float keyDrop = 5;            // units below the boss where the key appears
  static constexpr float explosionDepth = -5;
  static constexpr int startHits = 5;

  // --- scene data ---
  engine::ObjectRef body;       // the machine's body, with its own Animator
  engine::ObjectRef spawnDoor;  // Animator with "Boss04DoorOpen", "Boss04DoorClosed"
  engine::PrefabRef enemySpawn;  // an EnemyManager object dropped through the door
  engine::ObjectRef button;     // a ButtonManager
  engine::ObjectRef cabin;      // an EnemyManager of kind boss; Animator with "Boss04Cabin", "Boss04CabinCrash"
  engine::PrefabRef keyGO;
  // explodeParticles, and the life's state: BossLife

  // --- fixed by the constructor ---
  Direction direction = Direction::left;  // current patrol direction
  float speed = 5;                        // units per second
  float length = 52;                      // patrol length, units
  float spawnDuration = 1;                // seconds between drops

  // --- state ---
  float nextSpawnTime = 0;

  Boss04Manager() : BossLife(startHits, explosionDepth) {}
  std::string_view TypeName() const override { return "Boss04Manager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void SetPause(bool state) override;
  void FixTimes(float increment) override;
  void Reset() override;
  // Opens (harm on, "Boss04CabinCrash") or closes (harm off, "Boss04Cabin") the cabin.
  void SwitchHarm();
  void Hit() override;
  void StartDie() override;

  void UpdateMovement();
  void UpdateSpawn();

  Direction StartDirection() const { return path.StartDirection(); }
  engine::Vec3 StartPosition() const { return path.StartPosition(); }
  engine::Vec3 EndPosition() const { return path.EndPosition(); }
  EnemyManager& Cabin() const { return *cabinEnemy; }

 private:
  void InitReferences();
  void InitValues();
  void OnLastExplosion() override;  // the level's key, below the boss

  engine::ObjectRef playerGO;
  engine::Ref<engine::Animator> cabinAnimator, doorAnimator, bodyAnimator;
  engine::Ref<EnemyManager> cabinEnemy;
  engine::Ref<ButtonManager> buttonManager;
  Shuttle path;
  bool started = false;
};

}  // namespace game
