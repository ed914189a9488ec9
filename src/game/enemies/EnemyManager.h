#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelEnemy.h"
#include "game/core/Shuttle.h"

namespace engine {
class Animator;
class Rigidbody;
class SpriteRenderer;
struct Contact;
}  // namespace engine

namespace game {

class LevelHero;

// A bug, tag "Enemy" (layer "Enemy"). One component serves every kind:
//  - standard (walker), flyer and exploder patrol back and forth along a
//    straight path of `length` units from where they were placed, when `dynamic`;
//  - jumper jumps in place by the authored animation of the Animator on its own
//    object (`mainAnimation`);
//  - follower is a physics body (Rigidbody with a solid collider on the enemy's
//    object) that chases the hero once it has touched terrain, while the hero is
//    within followDistance;
//  - boss is the cabin of the fourth boss: it rides on the boss, is never
//    killed, and passes the hero's attack on to `linkedBoss` (HitBoss).
// The kind's body is the child named by its `…Sprite` field (the enemy's own
// object for `boss`, and for a kind whose child is not set); its renderers are
// shown while the enemy lives. The body art faces right at local scale x +1.
//
// The hero targets living, harmable enemies (isAlive, harm) and shows the
// `bullseye` marker on its target; its dive kills them (Kill(true)). Bombs and
// lava (a "LavaBody" collider) kill them too. A dead enemy keeps moving along
// its path, invisible and without collider, until the level's next reset.
// Bombs count whether they touch a solid collider of the enemy (a physics
// collision) or its trigger volume, so a patrolling enemy that is only a
// trigger can be bombed as well; the boss cabin leaves bombs and lava to its
// boss.
//
// An enemy keeps no timers; the level controller pauses and resets every
// object tagged "Enemy" (Reset() is Reset(true)).
class EnemyManager : public LevelEnemy {
 public:
  // --- fixed follower tuning ---
  static constexpr float followDistance = 20;     // units: farther than this, a follower stands still
  static constexpr float followForceHoriz = 5;    // units per second: no push beyond this speed; also the force factor
  static constexpr float followForceFactor = 100; // push = followForceHoriz × this (force units)
  static constexpr float followForceVert = -1000; // extra downward force every physics step
  static constexpr const char* followerIdleState = "EnemyFollower";
  static constexpr const char* followerFollowState = "EnemyFollowerFollow";

  static constexpr float heroScore = 2000;  // points for the hero's kill (or hit, on a boss-linked one)

  // --- scene data ---
  engine::ObjectRef bullseye;           // target marker (SpriteRenderer, Animator)
  engine::PrefabRef smokeParticles;     // where the enemy dies, and where the cabin is hit
  engine::PrefabRef exploderParticles;  // an exploder's blast when the hero kills it
  engine::ObjectRef standardSprite, flyerSprite, jumperSprite, exploderSprite, followerSprite;
  engine::ObjectRef linkedBoss;         // boss kind: the object carrying the Boss04Manager
  bool isAlive = true;                  // false from a kill until the next reset
  bool destroyAtReset = false;          // set on enemies created during play
  EnemyType enemyType = EnemyType::standard;
  bool dynamic = false;                 // patrols, and a reset puts it back at its start
  Direction direction = Direction::right;      // current patrol direction; at start, the first one
  Direction lookDirection = Direction::right;  // the side a vertically moving enemy faces
  float speed = 0;                      // units per second
  float length = 0;                     // units
  OnOff harm = OnOff::on;               // off: the hero's attack cannot target it

  std::string_view TypeName() const override { return "EnemyManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // InitReferences, InitType, InitValues, then Reset(false).
  void Start() override;
  void Update() override;
  // A follower's extra downward pull and its push towards the hero, while the level plays.
  void FixedUpdate() override;
  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnCollisionEnter(const engine::Contact& contact) override;

  bool Targetable() const override { return isAlive && harm != OnOff::off; }
  void ShowBullseye() override;
  void HideBullseye() override;
  // The hero's collider entered the trigger (most enemies), or its body hit the
  // enemy's: a diving hero kills it (a boss-linked one passes the hit on to its
  // boss) and scores; otherwise it costs the hero a life. The trigger contact
  // then allows no dive until the touch is released.
  void OnHeroTrigger(PlayerManager& hero) override;
  void OnHeroCollision(PlayerManager& hero, const engine::Contact& contact) override;
  bool BullseyeShown() const;
  // `playerCollision`: the hero's attack killed it (an exploder then blasts and
  // hurts the hero by one hit); false for bombs and lava (smoke only).
  void Kill(bool playerCollision);
  // Boss kind: the hero's attack reaches the fourth boss (its Hit) and smokes here.
  void HitBoss();
  // true: animators frozen, the jumper's animation off, a follower kept still
  // as a kinematic body with its velocity and kinematic flag kept aside; false:
  // the velocity, then the kinematic flag, given back.
  void SetPause(bool state) override;
  // The level controller's reset: Reset(true).
  void Reset() override;
  // Back to the start state; with canDestroy and destroyAtReset the enemy's
  // object is destroyed instead.
  void Reset(bool canDestroy);

  // Contact handlers (the kind is always `enter` from the contacts).
  void HandleBombCollision(CollisionType kind, engine::GameObject& bomb);
  void HandleTerrainCollision(CollisionType kind);

  // --- inspection ---
  engine::Vec3 StartPosition() const { return path.StartPosition(); }
  engine::Vec3 EndPosition() const { return path.EndPosition(); }
  Direction StartDirection() const { return path.StartDirection(); }
  bool FollowEnabled() const { return followEnabled; }
  engine::Vec3 PrePauseVelocity() const { return prePauseVelocity; }
  bool PrePauseKinematic() const { return prePauseKinematic; }
  engine::GameObject* BodyObject() const { return sprite.Get(); }
  engine::Animator* BodyAnimator() const { return spriteAnimator.Get(); }
  engine::Rigidbody* Body() const { return body.Get(); }

 private:
  // The start steps, once, also when a pause or a hit reaches the enemy before its first frame.
  void Initialise();
  void InitReferences();
  void InitType();
  void InitValues();
  void UpdateMovement();
  void UpdateFollowing();
  void StopFollowing(bool pauseTrigger);
  void SwitchDirection();
  void UpdateSpriteDirection();
  void SetCollidersEnabled(bool enabled);
  void SetBodyVisible(bool visible);
  void Spawn(const engine::PrefabRef& effect);
  engine::ObjectRef KindBody() const;

  engine::Ref<LevelHero> playerManager;
  engine::Ref<engine::SpriteRenderer> bullseyeRenderer;
  engine::Ref<engine::Animator> bullseyeAnimator;
  engine::Ref<engine::Animator> mainAnimation;  // jumper only
  Shuttle path;               // patrols
  engine::ObjectRef sprite;  // the body object
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Animator> spriteAnimator;
  engine::Ref<engine::Rigidbody> body;  // follower only
  bool followEnabled = false;           // set when a follower first touches terrain; never cleared
  float followPush = 0;                 // +1 / -1: the last frame sends the follower right / left; 0: no push
  engine::Vec3 prePauseVelocity;
  bool prePauseKinematic = false;
  bool initialised = false;
};

}  // namespace game
