// The hero's states: the state table, SetState, and each state's entry, per-frame and exit steps.
#include "game/player/PlayerManager.h"

#include <array>
#include <optional>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"

namespace game {

namespace {

using State = Base::PlayerState;

// Bit of a state in a set of states.
constexpr unsigned Bit(State s) { return 1u << unsigned(s); }
// Builds the allowed-state mask by OR-ing one bit for each state. The fold has no value for an
// empty pack, so at least one state must be given.
template <class... S>
constexpr unsigned Set(S... s) { return (Bit(s) | ...); }

}  // namespace

// The row is picked by the enumerator's numeric value with no range check, so the rows must stand
// in the order of PlayerState, and a new state needs its row at the matching place. A null step is
// skipped, and a collider of 0 leaves the current collider as it is.
const PlayerManager::StateRow& PlayerManager::Row(PlayerState state) {
  using P = PlayerManager;
  // state          entry             per-frame step     exit            may change to, unforced
  //                animation (facing right, left)        collider
  static const std::array<StateRow, 11> table{{
      /* appear   */ {nullptr, nullptr, nullptr, Set(State::fall),  //
                      nullptr, nullptr, 0},
      /* run      */ {&P::EnterRun, &P::UpdateRun, &P::ExitRun,
                      Set(State::jump, State::fall, State::stop, State::teleport, State::slide, State::die),  //
                      "NubboRun", "NubboRun", 'C'},
      /* jump     */ {&P::EnterJump, &P::UpdateJump, &P::ExitJump,
                      Set(State::run, State::roll, State::attack, State::teleport, State::wall, State::die),  //
                      "NubboJump", "NubboJumpLeft", 'B'},
      /* fall     */ {&P::EnterFall, nullptr, nullptr,
                      Set(State::run, State::stop, State::teleport, State::wall, State::die),  //
                      "NubboFall", "NubboFall", 'C'},
      /* roll     */ {&P::EnterRoll, &P::UpdateRoll, nullptr,
                      Set(State::run, State::fall, State::stop, State::teleport, State::wall, State::die),  //
                      "NubboDash", "NubboDash", 'C'},
      /* attack   */ {&P::EnterAttack, &P::UpdateAttack, nullptr,
                      Set(State::jump, State::stop, State::teleport, State::die),  //
                      "NubboJump", "NubboJumpLeft", 'C'},
      /* stop     */ {&P::EnterStop, &P::UpdateStop, nullptr,
                      Set(State::run, State::jump, State::fall, State::wall, State::die),  //
                      "NubboStop", "NubboStop", 'C'},
      /* teleport */ {&P::EnterTeleport, &P::UpdateTeleport, nullptr, Set(State::die),  //
                      "NubboJump", "NubboJumpLeft", 'C'},
      /* slide    */ {&P::EnterSlide, &P::UpdateSlide, nullptr,
                      Set(State::run, State::jump, State::fall, State::teleport, State::die),  //
                      "NubboSlide", "NubboSlide", 'C'},
      /* wall     */ {&P::EnterWall, nullptr, &P::ExitWall,
                      Set(State::run, State::jump, State::fall, State::stop, State::teleport, State::die),  //
                      "NubboWall", "NubboWallLeft", 'B'},
      /* die      */ {&P::EnterDie, &P::UpdateDie, nullptr, Set(State::appear),  //
                      "NubboExplosion", "NubboExplosion", 0},
  }};
  return table[std::size_t(state)];
}

// Callers lean on refusals here. The physics-step decision asks for fall whenever no sensor hits:
// appear accepts that, while die accepts nothing but appear and so stays put.
bool PlayerManager::TableAllows(PlayerState from, PlayerState to) { return (Row(from).allowed & Bit(to)) != 0; }

// Asking for the current state is refused, so the ground decision can ask for run at every physics
// step without running EnterRun again.
bool PlayerManager::CanSetState(PlayerState state) const {
  if (state == playerState || !TableAllows(playerState, state)) return false;
  if (state == PlayerState::roll && !canRoll) return false;
  if (state == PlayerState::attack && !canAttack) return false;
  return true;
}

// Changes state in a fixed order: exit step, state fields, entry step, then gravity and collider.
// A forced change to the current state skips the exit step but runs the entry step again.
void PlayerManager::SetState(PlayerState state, bool forced) {
  if (state == PlayerState::roll && HasEnemyTarget()) state = PlayerState::attack;  // a roll with a target is a dive
  if (!forced && !CanSetState(state)) return;
  // The exit step runs while playerState is still the old state. ExitWall relies on coming before
  // the entry: it turns the hero round, and EnterJump then reads the new direction for its
  // sideways impulse.
  if (const auto exit = Row(playerState).exit; exit && state != playerState) (this->*exit)(state);

  prevState = playerState;
  playerState = state;
  // Must come before the entry step, because EnterWall shifts the emitter to the wall side and a
  // later reset would undo that.
  ResetStepEmitter();
  if (const auto enter = Row(state).enter) (this->*enter)();
  // Entry steps only write the gravity field; this hands it to the physics world.
  UpdateGravity();
  UpdateCollider();
  if (parameters->debugPlayer) engine::Log::Info("=> Player state changed to " + std::string(Name(state)));
}

const char* PlayerManager::AnimationFor(PlayerState state, Direction direction) {
  return direction == Direction::left ? Row(state).animationLeft : Row(state).animationRight;
}

void PlayerManager::EnterRun() {
  ResetVelocity();
  gravity = gravityRun;
  // Zero means that there is no sample from an earlier frame yet, so UpdateRun makes no height
  // comparison in its first frame.
  runPreHeight = 0;
  runPreLeft = 0;
  PlaySound("NubboLand");
  justAppear = false;
  if (prevState == PlayerState::jump || prevState == PlayerState::fall) smokeParticles->Emit(1);  // landing puff
}

void PlayerManager::UpdateRun() {
  const engine::Vec3 p = transform().Position();
  const bool facingRight = playerDirection != Direction::left;
  bool movedBack = false;
  if (runPreLeft != 0) movedBack = facingRight && p.x < runPreLeft;
  else movedBack = !facingRight && p.x > 0;

  // A slide needs an unbroken descent: every frame must end more than runToSlideMargin below the
  // one before, for slideCheckTime. One flatter frame clears the deadline and the wait starts
  // over.
  if (runPreHeight != 0) {
    if (movedBack || !(p.y < runPreHeight - runToSlideMargin)) {
      slideStartTime.Clear();
    } else if (!slideStartTime.Armed()) {
      slideStartTime.Set(time + slideCheckTime);
    } else if (Reached(slideStartTime)) {
      SetState(PlayerState::slide, false);
      return;
    }
  }

  const engine::Vec3 v = body->Velocity();
  // Only the sideways speed is imposed; the vertical speed is left to gravity and the ground.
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

void PlayerManager::ExitRun(PlayerState /*next*/) { StopRunSound(); }

void PlayerManager::EnterJump() {
  float impulseUp = jumpImpulseUp;
  float impulseAcross = jumpImpulseHoriz;
  ResetVelocity();
  gravity = gravityJump;
  jumpForceDecreasing = jumpForce;
  // Here appear means that no boost has been asked for yet. The first IncreaseJump call replaces
  // it with the state it finds, and the boost then works only in that state.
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
    // A throw is flatter than a plain jump: with a factor of 2, the upward impulse is halved and
    // the sideways one doubled.
    impulseUp /= throwJumpIncrease;
    impulseAcross *= throwJumpIncrease;
    PlaySound("NubboThrow");
  } else {
    // Tests prevState because playerState is already jump by now.
    if (prevState == PlayerState::attack) {
      impulseUp *= attackJumpIncrease;
      impulseAcross *= attackJumpIncrease;
    }
    PlaySound("NubboJump");
  }

  const float across = playerDirection == Direction::left ? -impulseAcross : impulseAcross;
  body->AddImpulse({across, impulseUp, 0});

  // Whichever deadline is set holds off UpdateGroundAndWall, so sensors still touching the
  // take-off surface cannot end the jump at once. Only a plain jump also restarts the window in
  // which holding boosts it.
  if (justBumped) {
    bumpWaitEndTime.Set(time + bumpWaitDuration);
  } else if (justThrown) {
    throwWaitEndTime.Set(time + throwWaitDuration);
  } else {
    jumpWaitEndTime.Set(time + jumpWaitDuration);
    jumpEndTime.Set(time + jumpDuration);
  }
  smokeParticles->Emit(1);
  // One roll for each jump. The jump that ends a dive gives no new roll, but it can lead to
  // another dive, since that is judged by canAttack instead.
  if (prevState != PlayerState::attack) canRoll = true;
}

void PlayerManager::UpdateJump() {
  // The old target is dropped first because UpdateEnemyTarget leaves it untouched when it finds
  // nobody in range.
  ClearEnemyTarget();
  UpdateEnemyTarget();
  if (Reached(bumpWaitEndTime)) justBumped = false;
  if (Reached(throwWaitEndTime)) justThrown = false;
}

// When a dive begins, this clears the target that SetState has just tested. The dive still knows
// where to go, because enemyTargetPosition keeps its copy.
void PlayerManager::ExitJump(PlayerState /*next*/) {
  ClearEnemyTarget();
  // Only a jump is bumped or thrown.
  justBumped = false;
  justThrown = false;
}

void PlayerManager::EnterFall() {
  gravity = gravityFall;
  const engine::Vec3 v = body->Velocity();
  // The fall starts with no vertical speed and a share of the sideways speed: with a share of 0.5,
  // a speed of 8 across becomes 4.
  body->SetVelocity({fallVelocityKeep * v.x, 0, v.z});
}

void PlayerManager::EnterRoll() {
  ResetVelocity();
  gravity = 0;
  rollVelocity = {playerDirection == Direction::left ? -rollForceHoriz : rollForceHoriz, 0, 0};
  body->SetVelocity(rollVelocity);
  rollEndTime.Set(time + rollDuration);
  // Until UpdateRoll sets this, the ground decision leaves the roll alone, even after its time is
  // up.
  rollSlowed = false;
  smokeParticles->Emit(1);
  PlaySound("NubboDash");
  canRoll = false;
}

void PlayerManager::UpdateRoll() {
  // Slowed once: the fall follows at the next physics step, which at a high
  // frame rate comes after more than one frame.
  if (Reached(rollEndTime) && !rollSlowed) {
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

// The dive flies to the position stored when the target was picked and does not follow the enemy.
// Touching only ground or only a wall does not end it, as the table refuses run and wall from
// here; touching both leads to stop.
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
  // Repeated every frame because gravity stays on in this state.
  ResetVelocity();
  body->SetAngularVelocity({});
}

void PlayerManager::EnterSlide() {
  gravity = gravitySlide;
  slideStartTime.Clear();
  slidePreHeight = 0;
  slidePreLeft = 0;
  PlaySound("NubboSlide");
}

void PlayerManager::UpdateSlide() {
  const engine::Vec3 p = transform().Position();
  // Any rise since the last frame ends the slide. The direction check below still runs in that
  // frame, so the hero may also be turned as he starts to run.
  if (slidePreHeight != 0 && p.y > slidePreHeight) SetState(PlayerState::run, false);
  if (slidePreLeft != 0) {
    const bool facingRight = playerDirection != Direction::left;
    // Facing follows the real movement: facing right with x going from 5.0 to 4.8 turns him left.
    if ((facingRight && p.x < slidePreLeft) || (!facingRight && p.x > slidePreLeft)) SwitchDirection();
  }
  slidePreLeft = p.x;
  slidePreHeight = p.y;
}

void PlayerManager::EnterWall() {
  gravity = gravityFall;
  // A hero coming down is stopped at the wall. One who arrives from a jump without falling keeps
  // his speed and gets a fresh hold window.
  if (body->Velocity().y < 0) ResetVelocity();
  else if (prevState == PlayerState::jump) jumpEndTime.Set(time + jumpDuration);
  engine::Vec3 emitter = stepEmitter->transform().Position();
  emitter.x = transform().Position().x + (playerDirection == Direction::left ? -wallEmitterOffset : wallEmitterOffset);
  stepEmitter->transform().SetPosition(emitter);
}

void PlayerManager::ExitWall(PlayerState next) {
  if (next == PlayerState::jump) SwitchDirection();  // a jump off a wall goes away from it
}

void PlayerManager::EnterTeleport() {
  // Saved from prevState, since playerState is already teleport. Velocity and gravity must be
  // saved before they are cleared below.
  teleportState = prevState;
  teleportVelocity = body->Velocity();
  teleportAngularVelocity = body->AngularVelocity();
  teleportGravity = gravity;
  ResetVelocity();
  gravity = 0;
  // UpdateCollider runs after this and may swap box for sphere, but it carries the disabled state
  // over, so the hero stays without collision on the way.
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

  // Enabled before SetState, because UpdateCollider passes the present enabled state on to the
  // collider of the resumed state.
  MainCollider().SetEnabled(true);
  SetSpriteVisible(true);
  ShowWornParts();
  PlaySoundNoSource("Teleport");
  shineRenderer->SetEnabled(false);
  // Forced, since the table lets teleport change only to die. The entry step runs again in full,
  // so the saved gravity and velocities are put back after it.
  SetState(teleportState, true);
  gravity = teleportGravity;  // the world keeps the gravity of the state's entry until the next change
  body->SetVelocity(teleportVelocity * teleportVelocityKeep);
  body->SetAngularVelocity(teleportAngularVelocity);
  // Resuming a jump has just set these deadlines anew. Moving them to now closes the hold window
  // and stops them delaying the ground decision.
  jumpEndTime.Set(time);
  jumpWaitEndTime.Set(time);
  teleportEndTime = time + teleportMarginTime;
}

void PlayerManager::EnterDie() {
  const int deathsTotal = ReadCounter("DEATHSTOTAL");
  const int deathsActual = ReadCounter("DEATHSACTUAL");
  const int deathsHard = ReadCounter("DEATHSHARD");

  ResetVelocity();
  gravity = 0;
  // Both are switched off here, and the die row names no collider, so activeCollider still tells
  // UpdateDie which one to bring back.
  boxCollider->SetEnabled(false);
  sphereCollider->SetEnabled(false);
  HideWornParts();
  shineRenderer->SetEnabled(false);
  recordingStoppedOnDeath = false;

  PlaySound("NubboSplat");
  dieParticles->Play();
  dieEndTime.Set(time + dieDuration);

  WriteCounter("DEATHSTOTAL", deathsTotal + 1);
  WriteCounter("DEATHSACTUAL", deathsActual + 1);
  // Easy deaths count in the first two counters but not in the hard one.
  if (Easy()) return;
  if (deathsHard == 0) ReportAchievement(firstHardDeathAchievement);
  WriteCounter("DEATHSHARD", deathsHard + 1);
  // Equality reports this once, as the counter arrives at the mark: with a mark of 5, the death
  // that stores 5 reports it and the one that stores 6 does not.
  if (deathsHard + 1 == deathsHardAchievementCount) ReportAchievement(thousandHardDeathsAchievement);
}

// Waits dieDuration twice. The first deadline stops the particles, asks for the recording to stop
// and sets the deadline again; the second restores the hero and resets the game. With a duration
// of 2, the reset comes about 4 after the death.
void PlayerManager::UpdateDie() {
  if (!Reached(dieEndTime)) return;
  dieParticles->Stop();
  if (!recordingStoppedOnDeath) {
    stopRecording = true;
    recordingStoppedOnDeath = true;
    dieEndTime.Set(time + dieDuration);
    return;
  }
  MainCollider().SetEnabled(true);
  ShowWornParts();
  gameManager->Reset();
}

}  // namespace game
