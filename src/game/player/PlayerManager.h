#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/camera/MapBounds.h"
#include "game/core/Deadline.h"
#include "game/core/LevelHero.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class Collider;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
class SpriteRenderer;
struct Contact;
}  // namespace engine

namespace game {

class AudioManager;
class LevelEnemy;
class LevelObject;
class GameManager;
class Parameters;
class PlatformManager;
class PlayerPhysicsManager;

// The hero, tag "Player". It runs by itself; the controls ask for jumps, rolls
// and dives (SetState, IncreaseJump), its six sensors decide each physics step
// between run, stop, fall and wall, and contacts with level objects are sorted
// by the other object's tag into the Handle…Collision operations, which hand
// them to the object's own reaction (LevelObject::OnHeroTrigger, OnHeroCollision):
// what a bumper, a key or an enemy does to the hero lives in its class.
//
// Every state change goes through SetState, which checks the state table
// (CanSetState) unless forced, runs the old state's exit and the new state's
// entry step and then the common follow-ups (gravity, collider, debug line).
// The state table (Row) holds each state's entry, per-frame step and exit, the
// states it may change to, its animation and its collider. The hero's
// gravity is the physics world's gravity (UpdateGravity): every body of the
// level falls with it.
//
// The object carries the Rigidbody, a SphereCollider (active while running,
// falling, rolling, diving, stopped, teleporting, sliding) and a BoxCollider
// (active while jumping and on a wall), an AudioSource, and children named in
// the scene data: the picture (`sprite`, mirrored by its x scale when the hero
// turns; its Animator and SpriteRenderer may sit on a child of it so that
// squash and stretch tracks do not fight the mirroring), the shine, the pink
// bow, the light helmet, five particle emitters and the six sensors.
//
// "The hero's collider" that harm, teleport and death switch off and on is the
// active one (`activeCollider`); Reset leaves only the sphere collider on.
class PlayerManager : public LevelHero {
 public:
  // --- fixed tuning (units: world units, seconds; impulses and forces act on the prefab's mass) ---
  static constexpr float runVelocity = 20;           // units per second
  static constexpr float runToSlideMargin = 0.1f;    // drop per frame that counts as going downhill, units
  static constexpr float slideCheckTime = 0.2f;      // seconds of going downhill before sliding
  static constexpr float jumpImpulseUp = 160;
  static constexpr float jumpImpulseHoriz = 150;
  static constexpr float jumpDuration = 0.5f;        // seconds after take-off during which holding boosts
  static constexpr float jumpWaitDuration = 0.1f;    // seconds after take-off without a ground decision
  static constexpr float rollForceHoriz = 50;        // units per second
  static constexpr float rollDuration = 0.2f;
  static constexpr float attackJumpIncrease = 1.3f;  // impulse factor of the bounce after a dive
  static constexpr float attackSpeed = 100;          // units per second
  static constexpr float attackPositionMargin = 0;   // units
  static constexpr float teleportSpeed = 60;         // units per second
  static constexpr float teleportPositionMargin = 0.01f;
  static constexpr float teleportMarginTime = 0.2f;  // seconds after a teleport without a new one
  static constexpr float bumpJumpIncrease = 3;
  static constexpr float bumpWaitDuration = 0.1f;
  static constexpr float throwJumpIncrease = 3;
  static constexpr float throwWaitDuration = 0.3f;
  static constexpr float gravityRun = -200;          // units per second², running and stopped
  static constexpr float gravitySlide = -80;
  static constexpr float gravityJump = -100;
  static constexpr float gravityFall = -60;          // falling and on a wall
  static constexpr float jumpForce = 600;            // starting strength of the held-jump boost
  static constexpr float jumpForceDecreaseSpeed = 0.1f;  // per second
  static constexpr float enemyCheckDistance = 6;     // units
  static constexpr float harmDuration = 2;           // invulnerability after a hit, seconds
  static constexpr float harmSpriteDuration = 0.2f;  // blink half-period, seconds
  static constexpr float dieDuration = 1;            // each of the two death phases, seconds
  static constexpr float rotationSpeed = 25;         // tilt catch-up factor per second
  static constexpr float fallVelocityKeep = 0.6f;    // share of the x speed kept when a fall starts
  static constexpr float rollSlowDown = 0.25f;       // x factor per frame once a roll has ended
  static constexpr float wallEmitterOffset = 0.5f;   // dust emitter ahead of the hero on a wall, units
  static constexpr float jumpBoostHorizShare = 0.1f; // share of the boost pushing forward
  static constexpr float teleportVelocityKeep = 0.5f;
  static constexpr float fallOutDepth = 1;           // units under the map's bottom edge at which a fall kills
  static constexpr float deadlineTolerance = Deadline::tolerance;
  static constexpr int hitParticleCount = 10;
  static constexpr float appearParticlesDuration = 0.1f;
  static constexpr float noEnemyDistance = 999999;
  static constexpr int deathsHardAchievementCount = 1000;
  static constexpr int bugsKilledAchievementCount = 10;
  static constexpr int firstHardDeathAchievement = 0, thousandHardDeathsAchievement = 13, bugsKilledAchievement = 6;

  // --- scene data: the hero's parts ---
  engine::ObjectRef sprite;        // the picture, mirrored when the hero turns
  engine::ObjectRef shine;         // the teleport shine
  engine::ObjectRef pinkBow;       // worn on the easy difficulty
  engine::ObjectRef lightHelmet;   // worn on dark levels
  engine::ObjectRef stepEmitter;   // footstep dust
  engine::ObjectRef smokeEmitter;  // take-off, landing and roll puffs
  engine::ObjectRef dieEmitter;    // death burst
  engine::ObjectRef hitEmitter;    // hit sparks
  engine::ObjectRef appearEmitter; // appearing sparkle
  engine::ObjectRef physicsTopRightGO, physicsTopLeftGO, physicsBottomRightGO, physicsBottomLeftGO, physicsBottomGO,
      physicsTopGO;

  // --- state, read by the camera, the controls, enemies and bosses ---
  PlayerState playerState = PlayerState::appear;
  PlayerState prevState = PlayerState::appear;
  Direction playerDirection = Direction::right;
  float time = 0;
  float gravity = 0;
  bool isGrounded = false, isWalled = false;
  bool wasGrounded = false, wasWalled = false;
  bool canRoll = false;
  bool canAttack = true;
  engine::Vec3 enemyTargetPosition;
  bool justBumped = false, justThrown = false;
  Orientation bumperOrientation = Orientation::vertical;
  PlayerState teleportState = PlayerState::appear;
  engine::Vec3 teleportVelocity, teleportAngularVelocity;
  float teleportGravity = 0;
  engine::ObjectRef teleportTarget;
  float teleportEndTime = 0;
  float runPreHeight = 0, runPreLeft = 0;      // 0 = no sample
  Deadline slideStartTime;                     // going downhill long enough: slide
  float slidePreHeight = 0, slidePreLeft = 0;  // 0 = no sample
  engine::Vec3 rollVelocity;
  bool rollSlowed = false;  // the roll has ended and its per-frame step has slowed it down
  Deadline rollEndTime, jumpEndTime, jumpWaitEndTime, bumpWaitEndTime, throwWaitEndTime;
  float jumpForceDecreasing = 0;
  PlayerState jumpIncreasedState = PlayerState::appear;  // appear = the boost belongs to no state yet
  // The held-jump boost: since when, how many seconds it has been held so far,
  // how many the physics steps have spent; whether the controls asked for it
  // this frame, whether the next frame's steps apply it, and whether the touch
  // has been released in the input of the frame being stepped.
  float jumpBoostStart = 0, jumpBoostGranted = 0, jumpBoostSpent = 0;
  bool jumpBoostAsked = false, jumpBoostHeld = false, jumpBoostReleased = false;
  bool started = false;
  PlayerState spriteState = PlayerState::appear;
  char activeCollider = 'C';  // 'B': the box collider, 'C': the sphere collider
  engine::Quat velocityRotation;
  bool cameraZoomed = false;
  int lifes = 1;
  OnOff playerHarm = OnOff::on;
  Deadline harmEndTime;  // not armed: not harmed
  Deadline harmSpriteEnd;
  Deadline dieEndTime;
  bool recordingStoppedOnDeath = false;
  bool startRecording = false, stopRecording = false;
  engine::Vec3 startPosition;
  bool justAppear = false;
  bool fixedPaused = false;
  engine::Vec3 prePauseVelocity, prePauseAngularVelocity;
  float prePauseGravity = 0;
  bool prePauseDieParticles = false, prePauseHitParticles = false;

  std::string_view TypeName() const override { return "PlayerManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  // The per-frame driver.
  void Update() override;
  // The per-physics-step ground and wall decision.
  void FixedUpdate() override;
  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnCollisionEnter(const engine::Contact& contact) override;

  // --- state machine ---
  void SetState(PlayerState state, bool forced);
  bool CanSetState(PlayerState state) const;
  bool HasEnemyTarget() const;
  LevelEnemy* EnemyTarget() const;
  void SetCanAttack(bool value) { canAttack = value; }
  // The held-jump boost for one frame (the controls call it while the touch is
  // held): the frame's length of boost, which the following physics steps apply.
  void IncreaseJump();
  // The touch has just been released (in the input of the frame whose physics
  // steps run now): the boost spends only what is left of the time it was held.
  void EndJumpBoost();

  // --- motion ---
  void UpdateGravity();
  void SwitchDirection();
  void ResetStepEmitter();
  void UpdateEnemyTarget();
  void ClearEnemyTarget();
  void UpdateRotation();
  void UpdateCollider();
  void UpdateSprite();
  void UpdateStepParticles();
  void UpdateCameraZoom();
  void ResetVelocity();

  // --- life ---
  PlayerState GetPlayerState() const override { return playerState; }
  int GetLifes() const override { return lifes; }
  void ResetLifes();
  void Hit(int hits, bool forced) override;
  void SetHarm(OnOff harm);
  void SetPause(bool state) override;
  void FixTimes(float increment) override;
  void Reset() override;
  void ShowAppearParticles();
  void StopAppearParticles();

  // --- contacts (kind is always `enter` here): the tag's handler forwards to the
  // touched object's own reaction (LevelObject::OnHeroTrigger, OnHeroCollision);
  // obstacles and the first boss only hurt the hero, which the hero does itself ---
  void HandleEnemyCollision(CollisionType kind, engine::Collider& other);
  void HandleEnemyCollision(CollisionType kind, const engine::Contact& collision);
  void HandleBossCollision(CollisionType kind, const engine::Contact& collision, int hits);
  void HandleObstacleCollision(CollisionType kind, engine::Collider& other);
  void HandleMineCollision(CollisionType kind, engine::Collider& other);
  void HandleBombCollision(CollisionType kind, const engine::Contact& collision);
  void HandleBumperCollision(CollisionType kind, engine::Collider& other);
  void HandleThrowerCollision(CollisionType kind, engine::Collider& other);
  void HandleTeleportCollision(CollisionType kind, engine::Collider& other);
  void HandleCandyBarCollision(CollisionType kind, engine::Collider& other);
  void HandleKeyCollision(CollisionType kind, engine::Collider& other);
  void HandleDoorCollision(CollisionType kind, engine::Collider& other);
  void HandleButtonCollision(CollisionType kind, engine::Collider& other);
  void HandleFadeBlockCollision(CollisionType kind, const engine::Contact& collision);
  void HandleDestructBlockCollision(CollisionType kind, const engine::Contact& collision);

  // --- what level objects do to the hero, from their reactions ---
  bool Teleporting() const { return playerState == PlayerState::teleport; }
  // A bumper's launch: off the ground and the wall, forced into a bumped jump.
  void Bump(Orientation orientation);
  // A thrower's throw: turned to `direction`, forced into a thrown jump.
  void Throw(Direction direction);
  // Whether a teleport may take the hero now: not while or just after teleporting.
  bool CanTeleport() const;
  // Asks for the teleport state, towards `exit`.
  void TeleportTo(const engine::ObjectRef& exit);
  // The open door reached: the camera closes in.
  void ReachDoor();
  // The defeated-enemy counter and its achievement (hard difficulty only).
  void IncreaseBugsKilled();

  // --- parts, for the camera, the sensors and tests ---
  engine::Rigidbody& Body() const { return *body; }
  engine::BoxCollider& GetBoxCollider() const { return *boxCollider; }
  engine::SphereCollider& GetSphereCollider() const { return *sphereCollider; }
  engine::Collider& MainCollider() const;
  engine::SpriteRenderer* SpriteRendererOfHero() const { return spriteRenderer.Get(); }
  engine::Animator* SpriteAnimator() const { return spriteAnimator.Get(); }
  engine::ParticleSystem* StepParticles() const { return stepParticles.Get(); }
  engine::ParticleSystem* SmokeParticles() const { return smokeParticles.Get(); }
  engine::ParticleSystem* DieParticles() const { return dieParticles.Get(); }
  engine::ParticleSystem* HitParticles() const { return hitParticles.Get(); }
  engine::ParticleSystem* AppearParticles() const { return appearParticles.Get(); }
  engine::SpriteRenderer* PinkBowRenderer() const { return pinkBowRenderer.Get(); }
  engine::SpriteRenderer* LightHelmetRenderer() const { return lightHelmetRenderer.Get(); }
  engine::SpriteRenderer* ShineRenderer() const { return shineRenderer.Get(); }
  PlayerPhysicsManager* Sensor(std::string_view name) const;

  // The animator state for a state and facing (the animation table).
  static const char* AnimationFor(PlayerState state, Direction direction);
  // Whether `to` may be requested from `from` by the table alone.
  static bool TableAllows(PlayerState from, PlayerState to);

 private:
  // One state: its entry, per-frame and exit steps (each may be none; the exit
  // runs when the hero leaves it for another state, before the new one's entry),
  // the states it may change to unforced (a bit per state), its animator states
  // facing right and left, and its collider ('B' box, 'C' sphere, 0 left as it is).
  struct StateRow {
    void (PlayerManager::*enter)();
    void (PlayerManager::*step)();
    void (PlayerManager::*exit)(PlayerState next);
    unsigned allowed;
    const char* animationRight;
    const char* animationLeft;
    char collider;
  };
  static const StateRow& Row(PlayerState state);

  using TriggerHandler = void (PlayerManager::*)(CollisionType, engine::Collider&);
  using BodyHandler = void (PlayerManager::*)(CollisionType, const engine::Contact&);

  // A contact that came while a pause froze the hero, kept by handles.
  struct HeldContact {
    bool trigger = false;
    engine::Ref<engine::Collider> collider, otherCollider;
    engine::ObjectRef otherObject;
    std::string otherTag;
    engine::Vec3 point, normal, relativeVelocity;
    engine::Ref<engine::Rigidbody> otherRigidbody;
  };
  void Hold(const engine::Contact& contact, bool trigger);
  // The held contacts, as they would have come with no pause: after his first
  // physics step once he moves again.
  void DeliverHeld();
  void TriggerEnter(const engine::Contact& contact);
  void CollisionEnter(const engine::Contact& contact);

  void InitReferences();
  void InitValues();
  void ClearDeadlines();
  bool IsOwnCollider(const engine::Collider* collider) const;
  void LogCollision(const std::string& tag) const;
  static TriggerHandler TriggerHandlerFor(std::string_view tag);

  // Entry, exit and per-frame steps (the state table, Row).
  void EnterRun();
  void EnterJump();
  void EnterFall();
  void EnterRoll();
  void EnterAttack();
  void EnterStop();
  void EnterSlide();
  void EnterWall();
  void EnterTeleport();
  void EnterDie();
  void ExitRun(PlayerState next);
  void ExitJump(PlayerState next);
  void ExitWall(PlayerState next);
  void UpdateRun();
  void UpdateJump();
  void UpdateRoll();
  void UpdateAttack();
  void UpdateStop();
  void UpdateSlide();
  void UpdateTeleport();
  void UpdateDie();
  void UpdateHarm();
  void UpdateFallOut();
  void UpdateRecording();
  void UpdateGroundAndWall();
  void ApplyJumpBoost();
  void ClearJumpBoost();

  bool Paused() const;
  // Whether `time` has come to `deadline`.
  bool Reached(const Deadline& deadline) const { return deadline.Reached(time); }
  // The hero's nine deadlines, listed once (cleared, shifted together).
  static const std::array<Deadline PlayerManager::*, 9>& Deadlines();
  float FrameTime() const;
  void PlaySound(const char* sound);        // on the hero's audio source, queue reset
  void PlaySoundNoSource(const char* sound);
  void StopRunSound();
  void SetSpriteVisible(bool visible);
  bool SpriteVisible() const;
  void ShowWornParts();            // the bow on the easy difficulty, the helmet on dark levels
  void HideWornParts();
  void MatchWornPartsToSprite();
  bool Easy() const;
  bool Dark() const;
  int ReadCounter(const char* key) const;
  void WriteCounter(const char* key, int value) const;
  void ReportAchievement(int index) const;
  LevelObject& ReactionOf(engine::GameObject& other) const;
  void ForwardTrigger(engine::GameObject& other);
  void ForwardCollision(const engine::Contact& collision);

  engine::Ref<GameManager> gameManager;
  engine::Ref<Parameters> parameters;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::SphereCollider> sphereCollider;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Animator> spriteAnimator, shineAnimator;
  engine::Ref<engine::SpriteRenderer> spriteRenderer, shineRenderer, pinkBowRenderer, lightHelmetRenderer;
  engine::Ref<engine::ParticleSystem> stepParticles, smokeParticles, dieParticles, hitParticles, appearParticles;
  engine::Ref<PlayerPhysicsManager> physicsTopRight, physicsTopLeft, physicsBottomRight, physicsBottomLeft,
      physicsBottom, physicsTop;
  engine::Ref<LevelEnemy> enemyTarget;
  std::vector<engine::ObjectRef> enemies;
  std::uint32_t terrainMask = 0;
  std::optional<MapBounds> mapBounds;  // none in a scene built without a map
  // Like a body's pose, the run step's upright rotation reaches the simulation
  // at the next physics step; the frame in between still shows the tilt.
  bool uprightPending = false;
  std::vector<HeldContact> heldContacts;
  bool heldDue = false;  // a physics step has run since the hero moves again: deliver them
};

}  // namespace game
