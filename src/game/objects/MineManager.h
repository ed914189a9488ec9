#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class AudioSource;
class SpriteRenderer;
}  // namespace engine

namespace game {

class AudioManager;

// A half-buried mine, tag "Mine": it beeps once a second until the hero runs
// into it, then explodes (OnHeroTrigger: the hero takes the hit) and is
// gone until a level reset. Its light's renderer is its "armed" flag.
//
// The first beep comes in its first frame; the rhythm counts unpaused time
// (FixTimes moves the next beep after a pause) and goes on across a reset,
// which only arms the mine again. The mine keeps its own pause flag.
class MineManager : public LevelObject {
 public:
  static constexpr float waitDuration = 1;  // seconds between beeps

  engine::PrefabRef explodeParticles;
  engine::ObjectRef mineLight;    // child with an animator and a sprite renderer
  engine::ObjectRef audioSource;  // the object whose AudioSource beeps; none: this object's

  std::string_view TypeName() const override { return "MineManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  void Explode();
  // The hero entered the trigger: it explodes and costs the hero a life.
  void OnHeroTrigger(PlayerManager& hero) override;
  void Reset() override;
  void SetPause(bool state) override;
  void FixTimes(float increment) override;

  bool IsArmed() const;
  float WaitEndTime() const { return waitEndTime; }

 private:
  void InitReferences();
  void UpdateBeep();
  void SetPresent(bool present);

  engine::Ref<engine::Animator> mineAnimator, lightAnimator;
  engine::Ref<engine::SpriteRenderer> lightRenderer;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::AudioSource> source;
  float time = 0;
  float waitEndTime = 0;  // next beep
  bool paused = false;
};

}  // namespace game
