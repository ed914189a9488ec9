/*
 * Moves a boss back and forth along a Shuttle path, drops enemies on a hero below it and manages a
 * cabin that can be opened and closed. Start collects the parts and sets `started`, which
 * FixedUpdate and Reset check before they use them. Update moves the boss or, once it is dying,
 * runs the explosions, while FixedUpdate decides on drops. Whether the cabin is open is stored
 * only in the cabin enemy's `harm`, which SwitchHarm, Hit and Reset all work on. StartDie sets
 * `dying`, which ends both the patrol and the drops.
 */
#include "game/enemies/Boss04Manager.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Contact.h"
#include "game/core/LevelHero.h"
#include "game/enemies/EnemyManager.h"
#include "game/objects/ButtonManager.h"

namespace game {

void Boss04Manager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("explodeParticles", explodeParticles);
  visitor.Field("body", body);
  visitor.Field("spawnDoor", spawnDoor);
  visitor.Field("enemySpawn", enemySpawn);
  visitor.Field("button", button);
  visitor.Field("cabin", cabin);
  visitor.Field("keyGO", keyGO);
}

void Boss04Manager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
  started = true;
}

void Boss04Manager::InitReferences() {
  playerGO = world().FindWithTag("Player");
  FindGameAndHero();
  if (!cabin || !(cabinEnemy = cabin->GetComponent<EnemyManager>()))
    FailData("cabin is not set to an object with an EnemyManager");
  if (!(cabinAnimator = cabin->GetComponent<engine::Animator>())) FailData("the cabin has no Animator");
  if (!spawnDoor || !(doorAnimator = spawnDoor->GetComponent<engine::Animator>()))
    FailData("spawnDoor is not set to an object with an Animator");
  if (!body || !(bodyAnimator = body->GetComponent<engine::Animator>()))
    FailData("body is not set to an object with an Animator");
  // The button may be left unset, unlike the parts above; only a button without a ButtonManager is
  // an error. Hit therefore checks buttonManager before using it.
  if (button && !(buttonManager = button->GetComponent<ButtonManager>()))
    FailData("button \"" + button->name + "\" has no ButtonManager");
}

void Boss04Manager::InitValues() {
  hits = startHits;
  dying = false;
  // The path starts where the boss stands in the scene, and Reset later takes both position and
  // direction back from it.
  path.Lay(transform().Position(), direction, length);
}

void Boss04Manager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  if (dying) UpdateDie();
  else UpdateMovement();
}

void Boss04Manager::FixedUpdate() {
  if (!started || LevelPaused() || dying) return;
  time = WallClock();  // the same frame's clock as Update reads
  UpdateSpawn();
}

void Boss04Manager::UpdateMovement() {
  const float step = speed * world().time.deltaTime;
  if (step <= 0) return;  // a frame without time (the very first) moves nothing and turns nothing
  const Shuttle::Move move = path.Step(transform().Position(), direction, step);
  // The path only reports that the boss has to turn; the direction is kept here and handed back to
  // it on the next step.
  if (move.turns) direction = Shuttle::Reversed(direction);
  transform().SetPosition(move.position);
}

void Boss04Manager::UpdateSpawn() {
  const engine::Vec3 hero = playerManager->transform().Position();
  const engine::Vec3 boss = transform().Position();
  // A drop at time 12 sets nextSpawnTime to 13 with the default spawnDuration, so the next one
  // needs a clock strictly past 13.
  if (!(time > nextSpawnTime)) return;
  // The edges count as inside: with the boss at x 10, a hero from 9.5 to 10.5 triggers a drop. The
  // hero must also be strictly lower than the boss.
  if (hero.x < boss.x - spawnHalfWidth || hero.x > boss.x + spawnHalfWidth) return;
  if (!(hero.y < boss.y)) return;
  doorAnimator->Play("Boss04DoorOpen", true);
  const engine::Vec3 door = spawnDoor->transform().Position();
  // The enemy takes its x and y from the door but is placed at z 0, whatever the door's depth.
  // With no enemySpawn set, the door still opens and the wait still starts.
  if (!enemySpawn.Empty()) world().Instantiate(enemySpawn, {door.x, door.y, 0}, spawnDoor->transform().Rotation());
  nextSpawnTime = time + spawnDuration;
}

void Boss04Manager::SwitchHarm() {
  if (!cabinEnemy) return;  // not started yet
  if (cabinEnemy->harm == OnOff::off) {
    cabinEnemy->harm = OnOff::on;
    cabinAnimator->Play("Boss04CabinCrash");
  } else {
    cabinEnemy->harm = OnOff::off;
    cabinAnimator->Play("Boss04Cabin");
  }
}

void Boss04Manager::Hit() {
  --hits;
  if (buttonManager) buttonManager->Switch(false);
  // Written after the button is switched back, since a change of the button can call SwitchHarm
  // and toggle this value. Setting it last leaves the cabin closed to attacks either way.
  if (cabinEnemy) cabinEnemy->harm = OnOff::off;
  if (hits == 0) StartDie();
}

void Boss04Manager::StartDie() {
  if (bodyAnimator) bodyAnimator->SetSpeed(0);
  dying = true;
}

void Boss04Manager::OnLastExplosion() {
  if (keyGO.Empty()) return;
  const engine::Vec3 at = transform().Position();
  // The key takes the hero's depth, not the boss's, and falls back to z 0 when no player object
  // was found. Its height is keyDrop lower: a boss at y 20 leaves it at y 15.
  const float heroDepth = playerGO ? playerGO->transform().Position().z : 0.0f;
  world().Instantiate(keyGO, {at.x, at.y - keyDrop, heroDepth}, engine::Quat::Identity());
}

void Boss04Manager::SetPause(bool state) {
  const float animationSpeed = state ? 0.0f : 1.0f;
  // Each animator is checked because a pause can arrive before Start has found them.
  for (engine::Animator* animator : {bodyAnimator.Get(), cabinAnimator.Get(), doorAnimator.Get()})
    if (animator) animator->SetSpeed(animationSpeed);
}

void Boss04Manager::FixTimes(float increment) {
  BossLife::FixTimes(increment);
  // nextSpawnTime is a point on the clock, not a remaining wait, so it has to shift together with
  // the explosion time or the wait between drops would change.
  nextSpawnTime += increment;
}

void Boss04Manager::Reset() {
  if (!started) return;  // not started yet: it is in its start state
  ResetLife();
  nextSpawnTime = 0;
  transform().SetPosition(path.StartPosition());
  direction = path.StartDirection();
  bodyAnimator->SetSpeed(1);
  // SwitchHarm toggles, so calling it on a cabin that is already closed would open it.
  if (cabinEnemy->harm == OnOff::on) SwitchHarm();  // the cabin is closed afterwards
  doorAnimator->Play("Boss04DoorClosed");
}

}  // namespace game
