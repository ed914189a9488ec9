#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class AudioManager;
class BarrierManager;
class BombGenManager;
class Boss04Manager;

// A floor switch, tag "Button", pressed by the hero running into its trigger
// (Switch(false)). `switcher` toggles on every touch, `temporal` can be pressed
// only at rest and springs back by itself resetDuration seconds of play later,
// `onehit` stays changed until a level reset.
//
// Every change shows the state ("ButtonDown" when on, "ButtonUp" when off; the
// "Boss04…" pair when linked to the boss), then toggles `linkedBarrier` from
// whatever state it has, fires `linkedBombGen` when the switch went down, and
// switches the harm of `linkedBoss` (the fourth boss: its cabin opens or
// closes). A linked object without the matching component is bad scene data
// (DataError at start).
class ButtonManager : public LevelObject {
 public:
  ButtonType buttonType = ButtonType::switcher;
  OnOff state = OnOff::off;             // on = pressed down; its value at start is the rest state
  engine::ObjectRef linkedBarrier;
  engine::ObjectRef linkedBombGen;
  engine::ObjectRef linkedBoss;
  float resetDuration = 0;              // seconds, temporal switches
  engine::ObjectRef audioSource;        // the object whose AudioSource plays "Switch"; none: this object's

  std::string_view TypeName() const override { return "ButtonManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // InitReferences, InitValues: the rest state is shown without touching links.
  void Start() override;
  // The spring-back of a temporal switch, while the level is not paused.
  void Update() override;

  // A touch (forced: the spring-back). A changed temporal or onehit switch
  // ignores unforced touches entirely: no sound, no animation, no link.
  void Switch(bool forced);
  // The hero entered the trigger: the button switches (not forced).
  void OnHeroTrigger(PlayerManager& hero) override;
  // Back to rest, shown as such; links are left alone (they reset themselves).
  void Reset() override;
  // A pending spring-back moves by the pause.
  void FixTimes(float increment) override;

  OnOff InitState() const { return initState; }
  float ResetTime() const { return resetTime; }

 private:
  void InitReferences();
  void InitValues();
  void UpdateState(bool switchObject);

  engine::Ref<BarrierManager> barrierManager;
  engine::Ref<BombGenManager> bombGenManager;
  engine::Ref<Boss04Manager> bossManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::Animator> buttonAnimator;
  engine::Ref<engine::AudioSource> source;
  OnOff initState = OnOff::off;
  float time = 0;
  float resetTime = 0;  // 0 = no spring-back pending
};

}  // namespace game
