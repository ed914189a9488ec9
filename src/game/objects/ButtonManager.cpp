/*
 * Turns the hero's touch into a toggle of the button and of whatever is linked to it: a barrier, a
 * bomb generator or a boss. Touches and the timed spring-back both go through Switch, which
 * decides whether the press counts, and then through UpdateState, which shows the button and
 * drives the links.
 */
#include "game/objects/ButtonManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "game/enemies/Boss04Manager.h"
#include "game/objects/BarrierManager.h"
#include "game/objects/BombGenManager.h"
#include "game/player/PlayerManager.h"

namespace game {

void ButtonManager::Fields(engine::FieldVisitor& visitor) {
  EnumField(visitor, "buttonType", buttonType);
  EnumField(visitor, "state", state);
  visitor.Field("linkedBarrier", linkedBarrier);
  visitor.Field("linkedBombGen", linkedBombGen);
  visitor.Field("linkedBoss", linkedBoss);
  visitor.Field("resetDuration", resetDuration);
  visitor.Field("audioSource", audioSource);
}

void ButtonManager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
}

void ButtonManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  // Each link is optional, but one that is set must carry the expected component.
  if (linkedBarrier) {
    barrierManager = linkedBarrier->GetComponent<BarrierManager>();
    if (!barrierManager) FailData("linkedBarrier \"" + linkedBarrier->name + "\" has no BarrierManager");
  }
  if (linkedBombGen) {
    bombGenManager = linkedBombGen->GetComponent<BombGenManager>();
    if (!bombGenManager) FailData("linkedBombGen \"" + linkedBombGen->name + "\" has no BombGenManager");
  }
  if (linkedBoss) {
    bossManager = linkedBoss->GetComponent<Boss04Manager>();
    if (!bossManager) FailData("linkedBoss \"" + linkedBoss->name + "\" has no Boss04Manager");
  }
  buttonAnimator = gameObject().GetComponent<engine::Animator>();
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

void ButtonManager::InitValues() {
  initState = state;
  // Shows the button without driving the links; otherwise merely starting the level would toggle
  // the barrier.
  UpdateState(false);
}

void ButtonManager::Update() {
  time = WallClock();
  if (LevelPaused()) return;
  if (resetTime > 0 && time >= resetTime) {
    Switch(true);
    // Has to follow the Switch call. Pressed at 10 with a resetDuration of 3, the button springs
    // back at 13, and that switch sets resetTime to 16; left there, it would flip again every 3
    // seconds.
    resetTime = 0;  // the forced switch armed a new spring-back; this one is done
  }
}

void ButtonManager::Switch(bool forced) {
  if (buttonType == ButtonType::temporal || buttonType == ButtonType::onehit) {
    // These two types accept a touch only in their start state, so further touches are ignored
    // until a spring-back or a Reset. Other types toggle on every touch.
    if (state != initState && !forced) return;
    if (buttonType == ButtonType::temporal) resetTime = time + resetDuration;
  }
  state = state == OnOff::on ? OnOff::off : OnOff::on;
  if (audioManager) audioManager->PlaySound("Switch", source.Get(), true);
  UpdateState(true);
}

void ButtonManager::UpdateState(bool switchObject) {
  const bool down = state == OnOff::on;
  if (buttonAnimator) {
    if (linkedBoss) buttonAnimator->Play(down ? "Boss04ButtonDown" : "Boss04ButtonUp");
    else buttonAnimator->Play(down ? "ButtonDown" : "ButtonUp");
  }
  if (!switchObject) return;
  // The barrier is toggled, not told a state, so a gate that starts open closes on the same press
  // that opens one that starts closed.
  if (barrierManager) barrierManager->Switch();
  // Only the change to on drops a bomb; the change back to off does not.
  if (bombGenManager && down) bombGenManager->Shoot();
  if (bossManager) bossManager->SwitchHarm();
}

void ButtonManager::Reset() {
  state = initState;
  resetTime = 0;
  // The links are left alone: the barrier has its own Reset, and toggling it from here would upset
  // the state that restores.
  UpdateState(false);
}

void ButtonManager::FixTimes(float increment) {
  // An idle 0 must stay 0, because Update takes any positive value as an armed spring-back.
  if (resetTime > 0) resetTime += increment;
}

void ButtonManager::OnHeroTrigger(PlayerManager& hero) {
  if (hero.Teleporting()) return;
  Switch(false);
}

}  // namespace game
