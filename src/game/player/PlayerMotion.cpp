// The hero's motion: the physics-step ground and wall decision, gravity, the held-jump
// boost, facing, the dive's target, tilt, collider, picture and dust.
#include "game/player/PlayerManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/LevelEnemy.h"
#include "game/player/PlayerPhysicsManager.h"

namespace game {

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
  jumpBoostGranted = std::max(step, WallClock() + std::min(clock.deltaTime, step) - jumpBoostStart);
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
  const char wanted = Row(playerState).collider;
  if (wanted == 0 || wanted == activeCollider) return;
  activeCollider = wanted;
  if (wanted == 'B') {
    sphereCollider->SetEnabled(false);
    boxCollider->SetEnabled(wasEnabled);
  } else {
    boxCollider->SetEnabled(false);
    sphereCollider->SetEnabled(wasEnabled);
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

}  // namespace game
