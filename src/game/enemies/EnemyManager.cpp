/*
 * Runs one enemy whose behaviour depends on `enemyType`: some kinds patrol a Shuttle path, a
 * follower chases the hero by physics forces, and the boss kind passes hits on to its linked boss.
 * Initialise finds the parts once and Reset puts the enemy into its live state; Start calls both.
 * For a follower, Update chooses the direction of the push and FixedUpdate applies it. Kill hides
 * the enemy and switches its colliders off without destroying it, so that Reset can bring it back.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/enemies/Boss04Manager.h"
#include "game/objects/BombManager.h"
#include "game/player/PlayerManager.h"

namespace game {

void EnemyManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("bullseye", bullseye);
  visitor.Field("smokeParticles", smokeParticles);
  visitor.Field("exploderParticles", exploderParticles);
  visitor.Field("standardSprite", standardSprite);
  visitor.Field("flyerSprite", flyerSprite);
  visitor.Field("jumperSprite", jumperSprite);
  visitor.Field("exploderSprite", exploderSprite);
  visitor.Field("followerSprite", followerSprite);
  visitor.Field("linkedBoss", linkedBoss);
  visitor.Field("isAlive", isAlive);
  visitor.Field("destroyAtReset", destroyAtReset);
  EnumField(visitor, "enemyType", enemyType);
  visitor.Field("dynamic", dynamic);
  EnumField(visitor, "direction", direction);
  EnumField(visitor, "lookDirection", lookDirection);
  visitor.Field("speed", speed);
  visitor.Field("length", length);
  EnumField(visitor, "harm", harm);
}

void EnemyManager::Start() {
  Initialise();
  // Passing false keeps an enemy marked destroyAtReset from destroying itself as soon as it
  // starts.
  Reset(false);
}

// Kill, HitBoss, SetPause and Reset also call this, so they work on an enemy whose Start has not
// run yet. The flag makes repeated calls harmless: the path is laid once, from the position at the
// first call, and later movement does not shift it.
void EnemyManager::Initialise() {
  if (initialised) return;
  initialised = true;
  InitReferences();
  InitType();
  InitValues();
}

void EnemyManager::InitReferences() {
  playerManager = FindWithTag<LevelHero>("Player");
  if (bullseye) {
    bullseyeRenderer = bullseye->GetComponent<engine::SpriteRenderer>();
    bullseyeAnimator = bullseye->GetComponent<engine::Animator>();
  }
  // A boss kind without a linkedBoss is accepted, and HitBoss then only shows smoke. A linked
  // object of the wrong sort is reported at once.
  if (enemyType == EnemyType::boss && linkedBoss && !linkedBoss->GetComponent<Boss04Manager>())
    FailData("linkedBoss \"" + linkedBoss->name + "\" has no Boss04Manager");
}

engine::ObjectRef EnemyManager::KindBody() const {
  switch (enemyType) {
    case EnemyType::standard: return standardSprite;
    case EnemyType::flyer: return flyerSprite;
    case EnemyType::follower: return followerSprite;
    case EnemyType::exploder: return exploderSprite;
    case EnemyType::jumper: return jumperSprite;
    case EnemyType::boss: break;
  }
  return {};
}

void EnemyManager::InitType() {
  sprite = KindBody();
  if (!sprite) sprite = &gameObject();  // the boss cabin, or an enemy drawn on its own object
  spriteRenderer = sprite->GetComponent<engine::SpriteRenderer>();
  spriteAnimator = sprite->GetComponent<engine::Animator>();
  // mainAnimation is fetched for jumpers only and `body` for followers only. For other kinds they
  // stay unset, which the checks in SetPause and FixedUpdate rely on.
  if (enemyType == EnemyType::jumper) mainAnimation = gameObject().GetComponent<engine::Animator>();
  if (enemyType == EnemyType::follower) {
    body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) FailData("a follower needs a Rigidbody on its own object");
  }
  if (enemyType != EnemyType::boss) SetBodyVisible(true);
}

void EnemyManager::InitValues() { path.Lay(transform().Position(), direction, length); }

void EnemyManager::Update() {
  if (LevelPaused()) return;
  const bool patrols =
      enemyType == EnemyType::standard || enemyType == EnemyType::flyer || enemyType == EnemyType::exploder;
  // Followers move through forces instead, and jumpers and the boss kind are not moved here even
  // when `dynamic` is set.
  if (dynamic && patrols) UpdateMovement();
  if (enemyType == EnemyType::follower) UpdateFollowing();
}

void EnemyManager::FixedUpdate() {
  if (enemyType != EnemyType::follower || !body || LevelPaused()) return;
  body->AddForce({0, followForceVert, 0});
  // The push towards the hero that the last frame chose acts in every step, so
  // a follower chases at the same pace at every frame rate.
  const float vx = body->Velocity().x;
  // followForceHoriz is both the speed limit and part of the force. Once the velocity reaches the
  // limit in the push direction the force stops, but nothing brakes; a body moving the other way
  // is still pushed until it has turned round.
  if ((followPush > 0 && vx < followForceHoriz) || (followPush < 0 && vx > -followForceHoriz))
    body->AddForce({followPush * followForceHoriz * followForceFactor, 0, 0});
}

void EnemyManager::UpdateMovement() {
  const float step = speed * world().time.deltaTime;
  if (step <= 0) return;  // a frame without time (the very first) moves nothing and turns nothing
  const Shuttle::Move move = path.Step(transform().Position(), direction, step);
  // SwitchDirection also flips the picture, so the enemy faces its new way in the same frame in
  // which it turns.
  if (move.turns) SwitchDirection();
  transform().SetPosition(move.position);
}

void EnemyManager::UpdateFollowing() {
  // Cleared first so that each early return below leaves no push for FixedUpdate to go on
  // applying. It also stays 0 when hero and follower share the same x.
  followPush = 0;
  if (!body || !playerManager) return;
  if (!followEnabled) return;
  const engine::Vec3 own = transform().Position();
  const engine::Vec3 hero = playerManager->transform().Position();
  if (engine::Vec3::Distance(own, hero) > followDistance) {
    StopFollowing(false);
    return;
  }
  if (own.x < hero.x) {
    // The scale is touched only when the side changes, not on every frame of the chase.
    if (direction != Direction::right) {
      direction = lookDirection = Direction::right;
      UpdateSpriteDirection();
    }
    followPush = 1;
  } else if (own.x > hero.x) {
    if (direction != Direction::left) {
      direction = lookDirection = Direction::left;
      UpdateSpriteDirection();
    }
    followPush = -1;
  }
  if (spriteAnimator) spriteAnimator->Play(followerFollowState);
}

// Used when the hero is out of range, on a pause and on a reset. It clears the push as well as the
// velocity; otherwise the next physics step could set the body moving again.
void EnemyManager::StopFollowing(bool /*pauseTrigger*/) {
  followPush = 0;
  if (!body) return;
  body->SetVelocity({});
  body->SetAngularVelocity({});
  if (spriteAnimator) spriteAnimator->Play(followerIdleState);
}

void EnemyManager::SwitchDirection() {
  direction = Shuttle::Reversed(direction);
  UpdateSpriteDirection();
}

void EnemyManager::UpdateSpriteDirection() {
  Direction facing = direction;
  // A vertical patrol has no left or right of its own, so lookDirection decides the facing. If
  // that is vertical too, the scale is left as it is.
  if (direction == Direction::up || direction == Direction::down) facing = lookDirection;
  engine::Vec3 scale = transform().LocalScale();
  // The x scale becomes exactly 1 or -1, so any other width set on this object is lost here.
  if (facing == Direction::right) scale.x = 1;
  else if (facing == Direction::left) scale.x = -1;
  else return;
  transform().SetLocalScale(scale);
}

// The marker's animator runs only while the marker shows: forty hidden markers
// turning every frame would cost more than the bugs themselves.
void EnemyManager::ShowBullseye() {
  if (bullseyeRenderer) bullseyeRenderer->SetEnabled(true);
  if (bullseyeAnimator) bullseyeAnimator->SetEnabled(true);
}

void EnemyManager::HideBullseye() {
  if (bullseyeRenderer) bullseyeRenderer->SetEnabled(false);
  if (bullseyeAnimator) bullseyeAnimator->SetEnabled(false);
}

bool EnemyManager::BullseyeShown() const { return bullseyeRenderer && bullseyeRenderer->IsEnabled(); }

void EnemyManager::SetCollidersEnabled(bool enabled) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

void EnemyManager::SetBodyVisible(bool visible) {
  if (!sprite) return;
  // The body's own picture and any drawn parts under it (wings, fuse spark); never the marker.
  for (engine::SpriteRenderer* renderer : sprite->GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (renderer != bullseyeRenderer.Get()) renderer->SetEnabled(visible);
}

void EnemyManager::Spawn(const engine::PrefabRef& effect) {
  if (!effect.Empty()) world().Instantiate(effect, transform().Position(), engine::Quat::Identity());
}

void EnemyManager::Kill(bool playerCollision) {
  Initialise();
  HideBullseye();
  // With its colliders off, a dead enemy can no longer be touched or hurt the hero; Reset turns
  // them on again.
  SetCollidersEnabled(false);
  if (enemyType != EnemyType::boss) SetBodyVisible(false);
  isAlive = false;
  // An exploder hurts the hero only when the hero's own attack or touch kills it. Bombs and lava
  // pass false and leave just smoke, as for the other kinds.
  if (enemyType == EnemyType::exploder && playerCollision) {
    Spawn(exploderParticles);
    if (playerManager) playerManager->Hit(1, false);
  } else {
    Spawn(smokeParticles);
  }
}

// Unlike Kill, this leaves the cabin visible and its colliders on, because it has to take further
// hits. Boss04Manager::Hit counts the hit and sets `harm` to off.
void EnemyManager::HitBoss() {
  Initialise();
  if (linkedBoss)
    if (auto* boss = linkedBoss->GetComponent<Boss04Manager>()) boss->Hit();
  Spawn(smokeParticles);
}

void EnemyManager::OnTriggerEnter(const engine::Contact& contact) {
  if (!contact.otherObject) return;
  if (contact.otherTag == "LavaBody") {
    if (enemyType != EnemyType::boss) Kill(false);
  } else if (contact.otherTag == "Bomb") {
    HandleBombCollision(CollisionType::enter, *contact.otherObject);
  }
}

void EnemyManager::OnCollisionEnter(const engine::Contact& contact) {
  if (!contact.otherObject) return;
  if (contact.otherTag == "Bomb") HandleBombCollision(CollisionType::enter, *contact.otherObject);
  else if (contact.otherTag == "Terrain") HandleTerrainCollision(CollisionType::enter);
}

void EnemyManager::HandleBombCollision(CollisionType kind, engine::GameObject& bomb) {
  // A bomb that touches the boss kind is ignored here and not exploded, so this class neither
  // kills the cabin nor uses up the bomb.
  if (kind != CollisionType::enter || enemyType == EnemyType::boss) return;
  if (auto* bombManager = bomb.GetComponentInParent<BombManager>()) bombManager->Explode();
  Kill(false);
}

void EnemyManager::HandleTerrainCollision(CollisionType kind) {
  // A follower does not chase until it has touched terrain, so one dropped from above lands first.
  if (kind == CollisionType::enter) followEnabled = true;
}

void EnemyManager::SetPause(bool state) {
  Initialise();
  const float animationSpeed = state ? 0.0f : 1.0f;
  if (spriteAnimator) spriteAnimator->SetSpeed(animationSpeed);
  if (mainAnimation) mainAnimation->SetEnabled(!state);
  if (bullseyeAnimator) bullseyeAnimator->SetSpeed(animationSpeed);
  if (enemyType != EnemyType::follower || !body) return;
  if (state) {
    // Both values must be saved before StopFollowing clears the velocity and the body is made
    // kinematic.
    prePauseVelocity = body->Velocity();
    prePauseKinematic = body->IsKinematic();
    StopFollowing(true);
    body->SetKinematic(true);
  } else {
    body->SetVelocity(prePauseVelocity);
    body->SetKinematic(prePauseKinematic);
  }
}

void EnemyManager::Reset() { Reset(true); }

void EnemyManager::Reset(bool canDestroy) {
  // Enemies marked destroyAtReset are removed instead of revived, and nothing below may run for
  // them.
  if (canDestroy && destroyAtReset) {
    world().Destroy(gameObject());
    return;
  }
  Initialise();
  HideBullseye();
  SetCollidersEnabled(true);
  if (enemyType != EnemyType::boss) SetBodyVisible(true);
  isAlive = true;
  // Only dynamic enemies go back to the start of their path; the others are revived where they
  // are.
  if (dynamic) {
    transform().SetPosition(path.StartPosition());
    direction = path.StartDirection();
  }
  if (enemyType == EnemyType::follower) {
    // Clears the saved velocity so that a later resume cannot give the follower its speed from
    // before the reset.
    prePauseVelocity = {};
    StopFollowing(false);
  }
  UpdateSpriteDirection();
}

void EnemyManager::OnHeroTrigger(PlayerManager& hero) {
  if (hero.Teleporting()) return;
  const bool bossLinked = enemyType == EnemyType::boss;
  // The attack also counts just after it has ended, as long as canAttack is still set.
  // SetCanAttack(false) at the end must stay below this test, which reads that flag.
  if (hero.playerState == PlayerState::attack || (hero.prevState == PlayerState::attack && hero.canAttack)) {
    if (bossLinked) {
      HitBoss();
    } else {
      // Passing true means that attacking an exploder kills it but also costs the hero a hit.
      Kill(true);
      hero.IncreaseBugsKilled();
    }
    LevelController()->IncreaseScore(heroScore);
  } else if (!bossLinked) {
    hero.Hit(1, false);
  }
  hero.SetCanAttack(false);  // no dive until the touch is released
}

void EnemyManager::OnHeroCollision(PlayerManager& hero, const engine::Contact& /*contact*/) {
  if (hero.Teleporting()) return;
  // In a solid collision the previous attack state is enough by itself; canAttack is neither read
  // nor cleared here.
  if (hero.playerState == PlayerState::attack || hero.prevState == PlayerState::attack) {
    Kill(true);
    LevelController()->IncreaseScore(heroScore);
    hero.IncreaseBugsKilled();
  } else {
    hero.Hit(1, false);
  }
}

}  // namespace game
