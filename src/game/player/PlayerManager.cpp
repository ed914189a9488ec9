#include "game/player/PlayerManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/camera/MapBounds.h"
#include "game/core/GameManager.h"
#include "game/core/LevelEnemy.h"
#include "game/core/Parameters.h"
#include "game/player/PlayerPhysicsManager.h"
#include "game/services/PlatformManager.h"

namespace game {

namespace {

using State = Base::PlayerState;

// Bit of a state in a set of states.
constexpr unsigned Bit(State s) { return 1u << unsigned(s); }
template <class... S>
constexpr unsigned Set(S... s) { return (Bit(s) | ...); }

// The states each state may change to without force, indexed by the current state.
constexpr std::array<unsigned, 11> kTransitions{
    /* appear   */ Set(State::fall),
    /* run      */ Set(State::jump, State::fall, State::stop, State::teleport, State::slide, State::die),
    /* jump     */ Set(State::run, State::roll, State::attack, State::teleport, State::wall, State::die),
    /* fall     */ Set(State::run, State::stop, State::teleport, State::wall, State::die),
    /* roll     */ Set(State::run, State::fall, State::stop, State::teleport, State::wall, State::die),
    /* attack   */ Set(State::jump, State::stop, State::teleport, State::die),
    /* stop     */ Set(State::run, State::jump, State::fall, State::wall, State::die),
    /* teleport */ Set(State::die),
    /* slide    */ Set(State::run, State::jump, State::fall, State::teleport, State::die),
    /* wall     */ Set(State::run, State::jump, State::fall, State::stop, State::teleport, State::die),
    /* die      */ Set(State::appear),
};

template <class T>
T* ComponentOf(const engine::ObjectRef& object) {
  return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void PlayerManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("sprite", sprite);
  visitor.Field("shine", shine);
  visitor.Field("pinkBow", pinkBow);
  visitor.Field("lightHelmet", lightHelmet);
  visitor.Field("stepEmitter", stepEmitter);
  visitor.Field("smokeEmitter", smokeEmitter);
  visitor.Field("dieEmitter", dieEmitter);
  visitor.Field("hitEmitter", hitEmitter);
  visitor.Field("appearEmitter", appearEmitter);
  visitor.Field("physicsTopRightGO", physicsTopRightGO);
  visitor.Field("physicsTopLeftGO", physicsTopLeftGO);
  visitor.Field("physicsBottomRightGO", physicsBottomRightGO);
  visitor.Field("physicsBottomLeftGO", physicsBottomLeftGO);
  visitor.Field("physicsBottomGO", physicsBottomGO);
  visitor.Field("physicsTopGO", physicsTopGO);
}

void PlayerManager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
}

void PlayerManager::InitReferences() {
  gameManager = &RequireWithTag<GameManager>("GameManager", "GameManager");
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");

  body = gameObject().GetComponent<engine::Rigidbody>();
  boxCollider = gameObject().GetComponent<engine::BoxCollider>();
  sphereCollider = gameObject().GetComponent<engine::SphereCollider>();
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!body || !boxCollider || !sphereCollider || !audioSource)
    FailData("the hero needs a Rigidbody, a BoxCollider, a SphereCollider and an AudioSource on its object");

  spriteAnimator = ComponentOf<engine::Animator>(sprite);
  spriteRenderer = ComponentOf<engine::SpriteRenderer>(sprite);
  shineAnimator = ComponentOf<engine::Animator>(shine);
  shineRenderer = ComponentOf<engine::SpriteRenderer>(shine);
  pinkBowRenderer = ComponentOf<engine::SpriteRenderer>(pinkBow);
  lightHelmetRenderer = ComponentOf<engine::SpriteRenderer>(lightHelmet);
  if (!spriteAnimator || !spriteRenderer) FailData("`sprite` needs an Animator and a SpriteRenderer");
  if (!shineRenderer || !pinkBowRenderer || !lightHelmetRenderer)
    FailData("`shine`, `pinkBow` and `lightHelmet` each need a SpriteRenderer");
  for (const char* state : {"NubboRun", "NubboJump", "NubboJumpLeft", "NubboFall", "NubboDash", "NubboStop",
                            "NubboSlide", "NubboWall", "NubboWallLeft", "NubboExplosion"})
    if (!spriteAnimator->HasState(state))
      FailData("the animator controller \"" + spriteAnimator->Controller() + "\" has no state \"" + state + "\"");

  stepParticles = ComponentOf<engine::ParticleSystem>(stepEmitter);
  smokeParticles = ComponentOf<engine::ParticleSystem>(smokeEmitter);
  dieParticles = ComponentOf<engine::ParticleSystem>(dieEmitter);
  hitParticles = ComponentOf<engine::ParticleSystem>(hitEmitter);
  appearParticles = ComponentOf<engine::ParticleSystem>(appearEmitter);
  if (!stepParticles || !smokeParticles || !dieParticles || !hitParticles || !appearParticles)
    FailData("each of the five emitters needs a ParticleSystem");

  const std::array<std::pair<const engine::ObjectRef*, engine::Ref<PlayerPhysicsManager>*>, 6> sensors{{
      {&physicsTopRightGO, &physicsTopRight},
      {&physicsTopLeftGO, &physicsTopLeft},
      {&physicsBottomRightGO, &physicsBottomRight},
      {&physicsBottomLeftGO, &physicsBottomLeft},
      {&physicsBottomGO, &physicsBottom},
      {&physicsTopGO, &physicsTop},
  }};
  for (const auto& [object, sensor] : sensors) {
    *sensor = *object ? (*object)->GetComponent<PlayerPhysicsManager>() : nullptr;
    if (!*sensor) FailData("each of the six sensor objects needs a PlayerPhysicsManager");
  }

  for (engine::GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) enemies.emplace_back(enemy);
  terrainMask = world().Physics().LayerMask({"Terrain"});
  mapBounds = MapBounds::Find(world());
}

void PlayerManager::InitValues() {
  playerState = PlayerState::appear;
  playerHarm = OnOff::on;
  playerDirection = Direction::right;
  justAppear = true;
  startRecording = true;
  ClearDeadlines();
  ResetLifes();
  pinkBowRenderer->SetEnabled(Easy());
  lightHelmetRenderer->SetEnabled(Dark());
  startPosition = transform().Position();
  if (!started) {
    SetSpriteVisible(false);
    body->SetKinematic(true);
  }
}

void PlayerManager::ClearDeadlines() {
  for (float* deadline : {&jumpEndTime, &jumpWaitEndTime, &rollEndTime, &slideStartTime, &bumpWaitEndTime,
                          &harmSpriteEnd, &throwWaitEndTime, &harmEndTime, &dieEndTime})
    *deadline = 0;
}

PlayerPhysicsManager* PlayerManager::Sensor(std::string_view name) const {
  if (name == "TopRight") return physicsTopRight.Get();
  if (name == "TopLeft") return physicsTopLeft.Get();
  if (name == "BottomRight") return physicsBottomRight.Get();
  if (name == "BottomLeft") return physicsBottomLeft.Get();
  if (name == "Bottom") return physicsBottom.Get();
  if (name == "Top") return physicsTop.Get();
  return nullptr;
}

// ---------------------------------------------------------------- helpers

bool PlayerManager::Paused() const { return gameManager->GetPause(); }

bool PlayerManager::Reached(float deadline) const { return time >= deadline - deadlineTolerance; }

float PlayerManager::FrameTime() const { return world().time.deltaTime; }

bool PlayerManager::Easy() const { return parameters->difficulty == Difficulty::milky; }

bool PlayerManager::Dark() const { return parameters->dark; }

void PlayerManager::PlaySound(const char* sound) { audioManager->PlaySound(sound, audioSource.Get(), true); }

void PlayerManager::PlaySoundNoSource(const char* sound) { audioManager->PlaySound(sound, nullptr, false); }

void PlayerManager::StopRunSound() { audioManager->StopSound(audioSource.Get()); }

void PlayerManager::SetSpriteVisible(bool visible) { spriteRenderer->SetEnabled(visible); }

bool PlayerManager::SpriteVisible() const { return spriteRenderer->IsEnabled(); }

void PlayerManager::ShowWornParts() {
  if (Easy()) pinkBowRenderer->SetEnabled(true);
  if (Dark()) lightHelmetRenderer->SetEnabled(true);
}

void PlayerManager::HideWornParts() {
  pinkBowRenderer->SetEnabled(false);
  lightHelmetRenderer->SetEnabled(false);
}

void PlayerManager::MatchWornPartsToSprite() {
  if (Easy()) pinkBowRenderer->SetEnabled(SpriteVisible());
  if (Dark()) lightHelmetRenderer->SetEnabled(SpriteVisible());
}

engine::Collider& PlayerManager::MainCollider() const {
  if (activeCollider == 'B') return *boxCollider;
  return *sphereCollider;
}

void PlayerManager::ResetVelocity() { body->SetVelocity({}); }

int PlayerManager::ReadCounter(const char* key) const { return platformManager->StoredCount(key); }

void PlayerManager::WriteCounter(const char* key, int value) const {
  platformManager->SetValue(key, std::to_string(value));
}

void PlayerManager::ReportAchievement(int index) const {
  platformManager->ReportAchievement(PlatformManager::GameId(index));
}

// ---------------------------------------------------------------- state machine

bool PlayerManager::TableAllows(PlayerState from, PlayerState to) {
  return (kTransitions[size_t(from)] & Bit(to)) != 0;
}

bool PlayerManager::CanSetState(PlayerState state) const {
  if (state == playerState || !TableAllows(playerState, state)) return false;
  if (state == PlayerState::roll && !canRoll) return false;
  if (state == PlayerState::attack && !canAttack) return false;
  return true;
}

void PlayerManager::SetState(PlayerState state, bool forced) {
  if (state == PlayerState::roll && HasEnemyTarget()) state = PlayerState::attack;  // a roll with a target is a dive
  if (!forced && !CanSetState(state)) return;
  if (state == PlayerState::jump && playerState == PlayerState::wall) SwitchDirection();  // away from the wall

  prevState = playerState;
  playerState = state;
  ResetStepEmitter();

  if (state == PlayerState::run) {
    EnterRun();
    justAppear = false;
  } else {
    if (prevState == PlayerState::run) StopRunSound();
    switch (state) {
      case PlayerState::jump: EnterJump(); break;
      case PlayerState::fall: EnterFall(); break;
      case PlayerState::roll: EnterRoll(); break;
      case PlayerState::attack: EnterAttack(); break;
      case PlayerState::stop: EnterStop(); break;
      case PlayerState::teleport: EnterTeleport(); break;
      case PlayerState::slide: EnterSlide(); break;
      case PlayerState::wall: EnterWall(); break;
      case PlayerState::die: EnterDie(); break;
      default: break;  // appear has no entry step
    }
  }
  if (state == PlayerState::run && (prevState == PlayerState::jump || prevState == PlayerState::fall))
    smokeParticles->Emit(1);  // landing puff

  UpdateGravity();
  if (state != PlayerState::die) UpdateCollider();
  if (prevState == PlayerState::jump && state != PlayerState::jump) ClearEnemyTarget();
  if (state != PlayerState::jump) {
    justBumped = false;
    justThrown = false;
  }
  if (parameters->debugPlayer) engine::Log::Info("=> Player state changed to " + std::string(Name(state)));
}

void PlayerManager::Update() {
  time = WallClock();
  if (Paused()) return;
  if (playerState == PlayerState::appear) SetState(PlayerState::fall, false);
  if (!started) {
    SetSpriteVisible(true);
    body->SetKinematic(false);
    ShowAppearParticles();
    started = true;
    return;
  }

  // What the controls asked for this frame is what the next frame's physics steps apply.
  jumpBoostHeld = jumpBoostAsked;
  jumpBoostAsked = false;
  jumpBoostReleased = false;

  UpdateFallOut();
  UpdateHarm();
  UpdateSprite();
  UpdateRotation();
  UpdateStepParticles();
  UpdateCameraZoom();
  UpdateRecording();

  switch (playerState) {
    case PlayerState::run: UpdateRun(); break;
    case PlayerState::jump: UpdateJump(); break;
    case PlayerState::roll: UpdateRoll(); break;
    case PlayerState::attack: UpdateAttack(); break;
    case PlayerState::stop: UpdateStop(); break;
    case PlayerState::teleport: UpdateTeleport(); break;
    case PlayerState::slide: UpdateSlide(); break;
    case PlayerState::die: UpdateDie(); break;
    default: break;  // fall, wall and appear have none
  }
}

void PlayerManager::FixedUpdate() {
  time = WallClock();  // the frame's clock: fixed steps run at the start of the frame
  if (uprightPending) {
    uprightPending = false;
    transform().SetRotation(engine::Quat::Identity());
  }
  if (!fixedPaused) ApplyJumpBoost();
  UpdateGroundAndWall();
}

void PlayerManager::UpdateGroundAndWall() {
  wasWalled = isWalled;
  wasGrounded = isGrounded;
  if (fixedPaused) return;
  if (!Reached(throwWaitEndTime) || !Reached(bumpWaitEndTime) || !Reached(jumpWaitEndTime) || !Reached(rollEndTime))
    return;
  // The steps of a frame run before its Update: an ended roll first slows
  // down in the per-frame step, and only then falls.
  if (playerState == PlayerState::roll && !rollSlowed) return;
  if (playerState == PlayerState::teleport) return;

  const bool right = playerDirection != Direction::left;
  const bool top = (right ? physicsTopRight : physicsTopLeft)->IsHitting();
  const bool bottom = (right ? physicsBottomRight : physicsBottomLeft)->IsHitting();
  bool wall = playerState == PlayerState::run ? (top && bottom) : (top || bottom);
  const bool roof = physicsTop->IsHitting();
  bool ground = physicsBottom->IsHitting();
  isWalled = wall;
  isGrounded = ground;
  if (playerState == PlayerState::roll) {
    isGrounded = isWalled = ground = wall = false;
  }
  if (roof && !wasWalled) isWalled = false;

  if (ground && isWalled) {
    SetState(PlayerState::stop, false);
  } else if (ground) {
    if (playerState != PlayerState::slide) SetState(PlayerState::run, false);
  } else if (isWalled) {
    SetState(PlayerState::wall, false);
  } else if (playerState != PlayerState::jump) {
    SetState(PlayerState::fall, false);
  }

  if (playerState == PlayerState::jump && isWalled && isGrounded && wasWalled && wasGrounded)
    SetState(PlayerState::stop, true);  // a jump stuck against a wall
}

// ---------------------------------------------------------------- states

void PlayerManager::EnterRun() {
  ResetVelocity();
  gravity = gravityRun;
  runPreHeight = 0;
  runPreLeft = 0;
  PlaySound("NubboLand");
}

void PlayerManager::UpdateRun() {
  const engine::Vec3 p = transform().Position();
  const bool facingRight = playerDirection != Direction::left;
  bool movedBack = false;
  if (runPreLeft != 0) movedBack = facingRight && p.x < runPreLeft;
  else movedBack = !facingRight && p.x > 0;

  if (runPreHeight != 0) {
    if (movedBack || !(p.y < runPreHeight - runToSlideMargin)) {
      slideStartTime = 0;
    } else if (slideStartTime == 0) {
      slideStartTime = time + slideCheckTime;
    } else if (Reached(slideStartTime)) {
      SetState(PlayerState::slide, false);
      return;
    }
  }

  const engine::Vec3 v = body->Velocity();
  body->SetVelocity({facingRight ? runVelocity : -runVelocity, v.y, v.z});
  uprightPending = true;
  runPreHeight = p.y;
  runPreLeft = p.x;

  // Footsteps, once the landing (or stopping) sound that began the run has been heard.
  const std::optional<std::string> steps = audioManager->GetAudioClipFromId("NubboSteps");
  const std::optional<std::string> land = audioManager->GetAudioClipFromId("NubboLand");
  const bool playing = audioSource->IsPlaying();
  if (playing && land && audioSource->Clip() == *land) return;
  if (!(playing && steps && audioSource->Clip() == *steps)) PlaySound("NubboSteps");
}

void PlayerManager::EnterJump() {
  float impulseUp = jumpImpulseUp;
  float impulseAcross = jumpImpulseHoriz;
  ResetVelocity();
  gravity = gravityJump;
  jumpForceDecreasing = jumpForce;
  jumpIncreasedState = PlayerState::appear;
  ClearJumpBoost();

  if (justBumped) {
    if (bumperOrientation == Orientation::horizontal) {
      SwitchDirection();
      impulseAcross *= bumpJumpIncrease;
    } else {
      impulseUp *= bumpJumpIncrease;
    }
    PlaySound("NubboBump");
  } else if (justThrown) {
    impulseUp /= throwJumpIncrease;
    impulseAcross *= throwJumpIncrease;
    PlaySound("NubboThrow");
  } else {
    if (prevState == PlayerState::attack) {
      impulseUp *= attackJumpIncrease;
      impulseAcross *= attackJumpIncrease;
    }
    PlaySound("NubboJump");
  }

  const float across = playerDirection == Direction::left ? -impulseAcross : impulseAcross;
  body->AddImpulse({across, impulseUp, 0});

  if (justBumped) {
    bumpWaitEndTime = time + bumpWaitDuration;
  } else if (justThrown) {
    throwWaitEndTime = time + throwWaitDuration;
  } else {
    jumpWaitEndTime = time + jumpWaitDuration;
    jumpEndTime = time + jumpDuration;
  }
  smokeParticles->Emit(1);
  if (prevState != PlayerState::attack) canRoll = true;
}

void PlayerManager::UpdateJump() {
  ClearEnemyTarget();
  UpdateEnemyTarget();
  if (Reached(bumpWaitEndTime)) justBumped = false;
  if (Reached(throwWaitEndTime)) justThrown = false;
}

void PlayerManager::EnterFall() {
  gravity = gravityFall;
  const engine::Vec3 v = body->Velocity();
  body->SetVelocity({fallVelocityKeep * v.x, 0, v.z});
}

void PlayerManager::EnterRoll() {
  ResetVelocity();
  gravity = 0;
  rollVelocity = {playerDirection == Direction::left ? -rollForceHoriz : rollForceHoriz, 0, 0};
  body->SetVelocity(rollVelocity);
  rollEndTime = time + rollDuration;
  rollSlowed = false;
  smokeParticles->Emit(1);
  PlaySound("NubboDash");
  canRoll = false;
}

void PlayerManager::UpdateRoll() {
  if (Reached(rollEndTime)) {
    rollVelocity.x *= rollSlowDown;
    rollSlowed = true;
  }
  body->SetVelocity(rollVelocity);
}

void PlayerManager::EnterAttack() {
  ResetVelocity();
  gravity = 0;
  canRoll = false;
}

void PlayerManager::UpdateAttack() {
  const engine::Vec3 p = transform().Position();
  const engine::Vec3 next = engine::Vec3::MoveTowards(p, enemyTargetPosition, attackSpeed * FrameTime());
  transform().SetPosition(next);
  if (engine::Vec3::Distance(next, enemyTargetPosition) <= attackPositionMargin) SetState(PlayerState::jump, false);
}

void PlayerManager::EnterStop() {
  ResetVelocity();
  gravity = gravityRun;
  PlaySound("NubboLand");
}

void PlayerManager::UpdateStop() {
  ResetVelocity();
  body->SetAngularVelocity({});
}

void PlayerManager::EnterSlide() {
  gravity = gravitySlide;
  slideStartTime = 0;
  slidePreHeight = 0;
  slidePreLeft = 0;
  PlaySound("NubboSlide");
}

void PlayerManager::UpdateSlide() {
  const engine::Vec3 p = transform().Position();
  if (slidePreHeight != 0 && p.y > slidePreHeight) SetState(PlayerState::run, false);
  if (slidePreLeft != 0) {
    const bool facingRight = playerDirection != Direction::left;
    if ((facingRight && p.x < slidePreLeft) || (!facingRight && p.x > slidePreLeft)) SwitchDirection();
  }
  slidePreLeft = p.x;
  slidePreHeight = p.y;
}

void PlayerManager::EnterWall() {
  gravity = gravityFall;
  if (body->Velocity().y < 0) ResetVelocity();
  else if (prevState == PlayerState::jump) jumpEndTime = time + jumpDuration;
  engine::Vec3 emitter = stepEmitter->transform().Position();
  emitter.x = transform().Position().x + (playerDirection == Direction::left ? -wallEmitterOffset : wallEmitterOffset);
  stepEmitter->transform().SetPosition(emitter);
}

void PlayerManager::EnterTeleport() {
  teleportState = prevState;
  teleportVelocity = body->Velocity();
  teleportAngularVelocity = body->AngularVelocity();
  teleportGravity = gravity;
  ResetVelocity();
  gravity = 0;
  MainCollider().SetEnabled(false);
  SetSpriteVisible(false);
  HideWornParts();
  PlaySoundNoSource("Teleport");
  shineRenderer->SetEnabled(true);
}

void PlayerManager::UpdateTeleport() {
  if (!teleportTarget) return;  // the exit is gone: wait for a reset
  const engine::Vec3 target = teleportTarget->transform().Position();
  const engine::Vec3 next =
      engine::Vec3::MoveTowards(transform().Position(), target, teleportSpeed * FrameTime());
  transform().SetPosition(next);
  if (engine::Vec3::Distance(next, target) > teleportPositionMargin) return;

  MainCollider().SetEnabled(true);
  SetSpriteVisible(true);
  ShowWornParts();
  PlaySoundNoSource("Teleport");
  shineRenderer->SetEnabled(false);
  SetState(teleportState, true);
  gravity = teleportGravity;  // the world keeps the gravity of the state's entry until the next change
  body->SetVelocity(teleportVelocity * teleportVelocityKeep);
  body->SetAngularVelocity(teleportAngularVelocity);
  jumpEndTime = time;
  jumpWaitEndTime = time;
  teleportEndTime = time + teleportMarginTime;
}

void PlayerManager::EnterDie() {
  const int deathsTotal = ReadCounter("DEATHSTOTAL");
  const int deathsActual = ReadCounter("DEATHSACTUAL");
  const int deathsHard = ReadCounter("DEATHSHARD");

  ResetVelocity();
  gravity = 0;
  boxCollider->SetEnabled(false);
  sphereCollider->SetEnabled(false);
  HideWornParts();
  shineRenderer->SetEnabled(false);
  recordingStoppedOnDeath = false;

  PlaySound("NubboSplat");
  dieParticles->Play();
  dieEndTime = time + dieDuration;

  WriteCounter("DEATHSTOTAL", deathsTotal + 1);
  WriteCounter("DEATHSACTUAL", deathsActual + 1);
  if (Easy()) return;
  if (deathsHard == 0) ReportAchievement(firstHardDeathAchievement);
  WriteCounter("DEATHSHARD", deathsHard + 1);
  if (deathsHard + 1 == deathsHardAchievementCount) ReportAchievement(thousandHardDeathsAchievement);
}

void PlayerManager::UpdateDie() {
  if (!Reached(dieEndTime)) return;
  dieParticles->Stop();
  if (!recordingStoppedOnDeath) {
    stopRecording = true;
    recordingStoppedOnDeath = true;
    dieEndTime = time + dieDuration;
    return;
  }
  MainCollider().SetEnabled(true);
  ShowWornParts();
  gameManager->Reset();
}

// ---------------------------------------------------------------- motion

void PlayerManager::UpdateGravity() { world().Physics().SetGravity({0, gravity, 0}); }

void PlayerManager::IncreaseJump() {
  if (Reached(jumpEndTime) || playerState == PlayerState::appear) return;
  if (jumpIncreasedState == PlayerState::appear) {
    jumpIncreasedState = playerState;
    jumpBoostStart = WallClock();
  } else if (playerState != jumpIncreasedState) {
    return;
  }
  // Held now: held until the next frame looks again, counted as one physics
  // step at most, so that a tap is one step at every frame rate.
  const engine::GameTime& clock = world().time;
  const float step = clock.fixedDeltaTime;
  jumpBoostGranted = std::max(step, clock.time + std::min(clock.deltaTime, step) - jumpBoostStart);
  jumpBoostAsked = true;
}

void PlayerManager::EndJumpBoost() { jumpBoostReleased = true; }

void PlayerManager::ApplyJumpBoost() {
  // The boost is a force spent step by step while the touch is held, so the
  // jump is the same at every frame rate: every step after a frame that asked
  // for it gets a full step of boost, until the touch is released; the steps
  // after the release spend only what is left of the time it was held.
  if (!jumpBoostHeld || playerState != jumpIncreasedState) return;
  const float step = world().time.fixedDeltaTime;
  float share = jumpBoostReleased ? std::min(jumpBoostGranted - jumpBoostSpent, step) / step : 1.0f;
  // Whole steps stay whole, whatever the clock's rounding.
  if (share > 1 - deadlineTolerance) share = 1;
  if (share < deadlineTolerance) return;
  jumpBoostSpent += share * step;
  const float across = jumpBoostHorizShare * jumpForceDecreasing;
  body->AddForce(
      engine::Vec3{playerDirection == Direction::left ? -across : across, jumpForceDecreasing, 0} * share);
  const float t = std::clamp(jumpForceDecreaseSpeed * step * share, 0.0f, 1.0f);
  jumpForceDecreasing = std::max(0.0f, jumpForceDecreasing + (0 - jumpForceDecreasing) * t);
}

void PlayerManager::ClearJumpBoost() {
  jumpBoostStart = jumpBoostGranted = jumpBoostSpent = 0;
  jumpBoostAsked = jumpBoostHeld = jumpBoostReleased = false;
}

void PlayerManager::SwitchDirection() {
  playerDirection = playerDirection == Direction::left ? Direction::right : Direction::left;
  engine::Vec3 scale = sprite->transform().LocalScale();
  scale.x = -scale.x;
  sprite->transform().SetLocalScale(scale);
}

void PlayerManager::ResetStepEmitter() {
  engine::Vec3 p = stepEmitter->transform().Position();
  p.x = transform().Position().x;
  stepEmitter->transform().SetPosition(p);
}

bool PlayerManager::HasEnemyTarget() const { return bool(enemyTarget); }

LevelEnemy* PlayerManager::EnemyTarget() const { return enemyTarget.Get(); }

void PlayerManager::ClearEnemyTarget() {
  if (!enemyTarget) return;
  enemyTarget->HideBullseye();
  enemyTarget = nullptr;
}

void PlayerManager::UpdateEnemyTarget() {
  if (!canAttack) return;
  enemies.clear();
  for (engine::GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) enemies.emplace_back(enemy);

  const engine::Vec3 hero = transform().Position();
  const bool facingRight = playerDirection != Direction::left;
  LevelEnemy* best = nullptr;
  float bestDistance = noEnemyDistance;
  for (const engine::ObjectRef& ref : enemies) {
    engine::GameObject* object = ref.Get();
    LevelEnemy* enemy = object ? object->GetComponent<LevelEnemy>() : nullptr;
    if (!enemy || !enemy->Targetable()) continue;
    const engine::Vec3 p = object->transform().Position();
    if (facingRight ? p.x <= hero.x : p.x >= hero.x) continue;  // only ahead
    const float d = engine::Vec3::Distance(p, hero);
    if (!(d < bestDistance)) continue;
    engine::RaycastHit hit;
    if (world().Physics().Raycast(hero, p - hero, d, terrainMask, hit)) continue;  // hidden behind terrain
    best = enemy;
    bestDistance = d;
  }
  if (best && bestDistance <= enemyCheckDistance) {
    enemyTarget = best;
    enemyTargetPosition = best->transform().Position();
    best->ShowBullseye();
  }
}

void PlayerManager::UpdateRotation() {
  if (playerState != PlayerState::run && playerState != PlayerState::slide) {
    transform().SetRotation(engine::Quat::Identity());
    return;
  }
  const engine::Vec3 v = body->Velocity();
  if (v.SqrLength() > 0) velocityRotation = engine::Quat::LookRotation(v, {0, 1, 0}, velocityRotation);
  velocityRotation.x = 0;
  velocityRotation.y = 0;
  transform().SetRotation(engine::Quat::Nlerp(transform().Rotation(), velocityRotation, rotationSpeed * FrameTime()));
}

void PlayerManager::UpdateCollider() {
  const bool wasEnabled = MainCollider().IsEnabled();
  char wanted = 'C';
  switch (playerState) {
    case PlayerState::jump:
    case PlayerState::wall: wanted = 'B'; break;
    case PlayerState::appear:
    case PlayerState::die: return;
    default: break;
  }
  if (wanted == activeCollider) return;
  activeCollider = wanted;
  if (wanted == 'B') {
    sphereCollider->SetEnabled(false);
    boxCollider->SetEnabled(wasEnabled);
  } else {
    boxCollider->SetEnabled(false);
    sphereCollider->SetEnabled(wasEnabled);
  }
}

const char* PlayerManager::AnimationFor(PlayerState state, Direction direction) {
  const bool left = direction == Direction::left;
  switch (state) {
    case PlayerState::run: return "NubboRun";
    case PlayerState::jump:
    case PlayerState::attack:
    case PlayerState::teleport: return left ? "NubboJumpLeft" : "NubboJump";
    case PlayerState::fall: return "NubboFall";
    case PlayerState::roll: return "NubboDash";
    case PlayerState::stop: return "NubboStop";
    case PlayerState::slide: return "NubboSlide";
    case PlayerState::wall: return left ? "NubboWallLeft" : "NubboWall";
    case PlayerState::die: return "NubboExplosion";
    default: return nullptr;
  }
}

void PlayerManager::UpdateSprite() {
  if (playerState == spriteState) return;
  if (const char* animation = AnimationFor(playerState, playerDirection)) spriteAnimator->Play(animation);
  spriteState = playerState;
}

void PlayerManager::UpdateStepParticles() {
  const bool dusty =
      playerState == PlayerState::run || playerState == PlayerState::slide || playerState == PlayerState::wall;
  if (dusty && !stepParticles->EmissionEnabled()) {
    stepParticles->SetEmission(true);
    stepParticles->Play();
  } else if (!dusty && stepParticles->EmissionEnabled()) {
    stepParticles->SetEmission(false);
    stepParticles->Stop();
  }
}

void PlayerManager::UpdateCameraZoom() {
  switch (playerState) {
    case PlayerState::appear: return;
    case PlayerState::stop:
    case PlayerState::die: cameraZoomed = true; return;
    default: cameraZoomed = false; return;
  }
}

// ---------------------------------------------------------------- life

void PlayerManager::ResetLifes() { lifes = Easy() ? 3 : 1; }

void PlayerManager::SetHarm(OnOff harm) {
  if (harmEndTime == 0) playerHarm = harm;
}

void PlayerManager::Hit(int hits, bool forced) {
  if (parameters->godMode && !forced) {
    engine::Log::Info("=> PLAYER HIT! " + std::to_string(hits));
    return;
  }
  if (playerHarm == OnOff::off && !forced) return;
  lifes -= hits;
  if (lifes <= 0) {
    lifes = 0;
    harmEndTime = 0;
    harmSpriteEnd = 0;
    SetState(PlayerState::die, true);
    return;
  }
  hitParticles->Stop();
  hitParticles->Emit(hitParticleCount);
  if (harmEndTime == 0) playerHarm = OnOff::off;
  harmEndTime = time + harmDuration;
  harmSpriteEnd = time + harmSpriteDuration;
  if (playerState != PlayerState::teleport) {
    SetSpriteVisible(false);  // the blink starts hidden
    HideWornParts();
  }
}

void PlayerManager::UpdateFallOut() {
  // Out of the map under its bottom edge there is nothing to land on: the fall would never end.
  if (!mapBounds || playerState == PlayerState::die || playerState == PlayerState::appear) return;
  if (transform().Position().y < mapBounds->bottom - fallOutDepth) Hit(GameManager::kRestartHits, true);
}

void PlayerManager::UpdateHarm() {
  if (harmEndTime == 0) return;
  const bool teleporting = playerState == PlayerState::teleport;
  if (Reached(harmEndTime)) {
    harmEndTime = 0;
    playerHarm = OnOff::on;
    // Off and on again: the physics reports anew whatever the hero still overlaps.
    MainCollider().SetEnabled(false);
    if (!teleporting) {
      SetSpriteVisible(true);
      MainCollider().SetEnabled(true);
    }
  } else if (Reached(harmSpriteEnd) && !teleporting) {
    SetSpriteVisible(!SpriteVisible());
    harmSpriteEnd = time + harmSpriteDuration;
  } else {
    return;
  }
  MatchWornPartsToSprite();
}

void PlayerManager::IncreaseBugsKilled() {
  if (Easy()) return;
  const int killed = ReadCounter("BUGSKILLED");
  WriteCounter("BUGSKILLED", killed + 1);
  if (killed <= bugsKilledAchievementCount - 1 && killed + 1 >= bugsKilledAchievementCount)
    ReportAchievement(bugsKilledAchievement);
}

void PlayerManager::ShowAppearParticles() {
  appearParticles->Play();
  PlaySoundNoSource("Teleport");
  Invoke("StopAppearParticles", appearParticlesDuration, [this] { StopAppearParticles(); });
}

void PlayerManager::StopAppearParticles() { appearParticles->Stop(); }

void PlayerManager::UpdateRecording() {
  if (stopRecording) {
    platformManager->StopRecording();
    stopRecording = false;
  }
  if (startRecording) {
    platformManager->StartRecording();
    startRecording = false;
  }
}

void PlayerManager::SetPause(bool state) {
  if (state) {
    fixedPaused = true;
    spriteAnimator->SetSpeed(0);
    if (shineAnimator) shineAnimator->SetSpeed(0);
    prePauseDieParticles = dieParticles->IsPlaying();
    prePauseHitParticles = hitParticles->IsPlaying();
    dieParticles->Stop();
    hitParticles->Stop();
    prePauseVelocity = body->Velocity();
    prePauseAngularVelocity = body->AngularVelocity();
    prePauseGravity = gravity;
    gravity = 0;
    UpdateGravity();
    body->SetKinematic(true);
    stepParticles->Pause();
    dieParticles->Pause();
    hitParticles->Pause();
    appearParticles->Stop();
    if (playerState == PlayerState::run) audioSource->Stop();
  } else {
    spriteAnimator->SetSpeed(1);
    if (shineAnimator) shineAnimator->SetSpeed(1);
    stepParticles->Play();
    if (prePauseDieParticles) dieParticles->Play();
    else dieParticles->Stop();
    if (prePauseHitParticles) hitParticles->Play();
    else hitParticles->Stop();
    gravity = prePauseGravity;
    UpdateGravity();
    body->SetKinematic(false);
    body->SetVelocity(prePauseVelocity);
    body->SetAngularVelocity(prePauseAngularVelocity);
    fixedPaused = false;
  }
}

void PlayerManager::FixTimes(float increment) {
  for (float* deadline : {&jumpEndTime, &jumpWaitEndTime, &rollEndTime, &slideStartTime, &bumpWaitEndTime,
                          &harmSpriteEnd, &throwWaitEndTime, &harmEndTime, &dieEndTime}) {
    if (increment == 0) *deadline = 0;  // a pause of no length clears them all
    else if (*deadline != 0) *deadline += increment;
  }
}

void PlayerManager::Reset() {
  stepParticles->Clear();
  dieParticles->Clear();
  hitParticles->Clear();
  ClearDeadlines();
  ResetLifes();
  ResetVelocity();
  ClearJumpBoost();
  playerState = PlayerState::appear;
  activeCollider = 'C';
  boxCollider->SetEnabled(false);  // appear uses the sphere alone
  sphereCollider->SetEnabled(true);
  playerHarm = OnOff::on;
  justAppear = true;
  startRecording = true;
  if (playerDirection == Direction::left) SwitchDirection();
  ShowAppearParticles();
  transform().SetPosition(startPosition);
  SetSpriteVisible(true);
  // A repeat can come while the hero blinks after a hit or shines in a
  // teleport: it comes back whole.
  ShowWornParts();
  shineRenderer->SetEnabled(false);
}

// ---------------------------------------------------------------- contacts

bool PlayerManager::IsOwnCollider(const engine::Collider* collider) const {
  // The sensors' contacts reach this object too (they ride on its body); only
  // the hero's own two colliders meet level objects.
  return collider == boxCollider.Get() || collider == sphereCollider.Get();
}

void PlayerManager::LogCollision(const std::string& tag) const {
  if (parameters->debugPlayerCollisions) engine::Log::Info("=> Collision enter with " + tag);
}

PlayerManager::TriggerHandler PlayerManager::TriggerHandlerFor(std::string_view tag) {
  // Built on first use.
  static const std::unordered_map<std::string_view, TriggerHandler> table{
      {"Bumper", &PlayerManager::HandleBumperCollision},
      {"Thrower", &PlayerManager::HandleThrowerCollision},
      {"Teleport", &PlayerManager::HandleTeleportCollision},
      {"CandyBar", &PlayerManager::HandleCandyBarCollision},
      {"Key", &PlayerManager::HandleKeyCollision},
      {"Door", &PlayerManager::HandleDoorCollision},
      {"Button", &PlayerManager::HandleButtonCollision},
      {"Enemy", static_cast<TriggerHandler>(&PlayerManager::HandleEnemyCollision)},
      {"Mine", &PlayerManager::HandleMineCollision},
      {"Saw", &PlayerManager::HandleObstacleCollision},
      {"Blade", &PlayerManager::HandleObstacleCollision},
      {"Drill", &PlayerManager::HandleObstacleCollision},
      {"LavaBody", &PlayerManager::HandleObstacleCollision},
      {"LaserBeam", &PlayerManager::HandleObstacleCollision},
      {"LaunchedSaw", &PlayerManager::HandleObstacleCollision},
      {"BossKiller", &PlayerManager::HandleObstacleCollision},
  };
  const auto found = table.find(tag);
  return found == table.end() ? nullptr : found->second;
}

void PlayerManager::OnTriggerEnter(const engine::Contact& contact) {
  if (!HasStarted() || !IsOwnCollider(contact.collider)) return;
  LogCollision(contact.otherTag);
  if (TriggerHandler handler = TriggerHandlerFor(contact.otherTag))
    (this->*handler)(CollisionType::enter, *contact.otherCollider);
  else if (contact.otherCollider->gameObject().GetComponent<LevelObject>())
    ForwardTrigger(contact.otherCollider->gameObject());  // a kind of its own: it says what it does
}

void PlayerManager::OnCollisionEnter(const engine::Contact& contact) {
  if (!HasStarted() || !IsOwnCollider(contact.collider)) return;
  LogCollision(contact.otherTag);
  const std::string& tag = contact.otherTag;
  if (tag == "FadeBlock") HandleFadeBlockCollision(CollisionType::enter, contact);
  else if (tag == "DestructBlock") HandleDestructBlockCollision(CollisionType::enter, contact);
  else if (tag == "Enemy") HandleEnemyCollision(CollisionType::enter, contact);
  else if (tag == "Bomb") HandleBombCollision(CollisionType::enter, contact);
  else if (tag == "Boss01") HandleBossCollision(CollisionType::enter, contact, GameManager::kRestartHits);
  else if (contact.otherObject && contact.otherObject->GetComponent<LevelObject>()) ForwardCollision(contact);
}

// The handlers forward to the touched object's own reaction (LevelObject), on
// the nearest object up its parents that has one.
LevelObject& PlayerManager::ReactionOf(engine::GameObject& other) const {
  for (engine::Transform* t = &other.transform(); t; t = t->Parent())
    if (LevelObject* object = t->gameObject().GetComponent<LevelObject>()) return *object;
  FailData("\"" + other.name + "\" (tag \"" + other.tag + "\") has no level object to react to the hero");
}

void PlayerManager::ForwardTrigger(engine::GameObject& other) {
  LevelObject& first = ReactionOf(other);
  for (LevelObject* object : first.gameObject().GetComponents<LevelObject>()) object->OnHeroTrigger(*this);
}

void PlayerManager::ForwardCollision(const engine::Contact& collision) {
  LevelObject& first = ReactionOf(*collision.otherObject);
  for (LevelObject* object : first.gameObject().GetComponents<LevelObject>())
    object->OnHeroCollision(*this, collision);
}

void PlayerManager::HandleEnemyCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleEnemyCollision(CollisionType, const engine::Contact& collision) {
  ForwardCollision(collision);
}

void PlayerManager::HandleBossCollision(CollisionType /*kind*/, const engine::Contact& /*collision*/, int hits) {
  if (playerState != PlayerState::teleport) Hit(hits, true);
}

void PlayerManager::HandleObstacleCollision(CollisionType /*kind*/, engine::Collider& other) {
  if (playerState == PlayerState::teleport) return;
  const std::string& tag = other.gameObject().tag;
  // The crusher's pit is as deadly as lava: a hero that falls in could never climb out.
  if (tag == "LavaBody" || tag == "BossKiller" || (tag == "LaserBeam" && parameters->boss))
    Hit(GameManager::kRestartHits, true);
  else Hit(1, false);
}

void PlayerManager::HandleMineCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleBombCollision(CollisionType, const engine::Contact& collision) { ForwardCollision(collision); }

void PlayerManager::HandleBumperCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleThrowerCollision(CollisionType, engine::Collider& other) {
  ForwardTrigger(other.gameObject());
}

void PlayerManager::HandleTeleportCollision(CollisionType, engine::Collider& other) {
  ForwardTrigger(other.gameObject());
}

void PlayerManager::HandleCandyBarCollision(CollisionType, engine::Collider& other) {
  ForwardTrigger(other.gameObject());
}

void PlayerManager::HandleKeyCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleDoorCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleButtonCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleFadeBlockCollision(CollisionType, const engine::Contact& collision) {
  ForwardCollision(collision);
}

void PlayerManager::HandleDestructBlockCollision(CollisionType, const engine::Contact& collision) {
  ForwardCollision(collision);
}

// ---------------------------------------------------------------- what objects do to the hero

void PlayerManager::Bump(Orientation orientation) {
  isWalled = false;
  isGrounded = false;
  justBumped = true;
  bumperOrientation = orientation;
  SetState(PlayerState::jump, true);
}

void PlayerManager::Throw(Direction direction) {
  justThrown = true;
  isWalled = false;
  isGrounded = false;
  if (playerDirection != direction) SwitchDirection();
  SetState(PlayerState::jump, true);
}

bool PlayerManager::CanTeleport() const {
  return playerState != PlayerState::teleport && prevState != PlayerState::teleport && time > teleportEndTime;
}

void PlayerManager::TeleportTo(const engine::ObjectRef& exit) {
  teleportTarget = exit;
  SetState(PlayerState::teleport, false);
}

void PlayerManager::ReachDoor() { cameraZoomed = true; }

}  // namespace game
