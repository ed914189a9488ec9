#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class AudioManager;

// The level's collectible bonus, tag "CandyBar": the hero entering its trigger takes it (Disable) and scores it.
// Present at start and after a level reset; hidden and intangible once taken.
class CandyBarManager : public LevelObject {
 public:
  static constexpr float kCollectEffectDepth = -5;  // z of the pick-up effect, in front of everything

  engine::PrefabRef collectParticles;  // the pick-up effect
  engine::ObjectRef audioSource;       // the object whose AudioSource plays the pick-up sound; none: this object's

  std::string_view TypeName() const override { return "CandyBarManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // Collider and renderer off, the pick-up effect and the sound "Candy".
  void Disable();
  void Reset() override;
  void SetPause(bool state) override;

 private:
  void InitReferences();
  void SetPresent(bool present);

  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::Animator> candyAnimator;
  engine::Ref<engine::AudioSource> source;
};

}  // namespace game
