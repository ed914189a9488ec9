#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {


// A block that crumbles when the hero touches it (Fade) and stops carrying
// anything animDuration seconds of unpaused time later, tag "FadeBlock": its
// collider goes off and its dust stops. A touch while fading starts the fade
// over. Every fading block fades in the same time; nothing is set per object.
class FadeBlockManager : public LevelObject {
 public:
  static constexpr float animDuration = 0.6f;  // seconds from the touch until the block is gone

  std::string_view TypeName() const override { return "FadeBlockManager"; }
  void Start() override;
  void Update() override;

  void Fade();
  // The hero's body hit it: it starts fading.
  void OnHeroCollision(PlayerManager& hero, const engine::Contact& contact) override;
  void Reset() override;
  void SetPause(bool state) override;
  void FixTimes(float increment) override;

  float EndAnimTime() const { return endAnimTime; }

 private:
  void InitReferences();
  void SetColliderEnabled(bool enabled);

  engine::Ref<engine::Animator> blockAnimator;
  engine::Ref<engine::ParticleSystem> particles;
  float endAnimTime = 0;  // 0 = not fading
  float time = 0;
};

}  // namespace game
