#pragma once
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class AudioManager;

// A trigger the hero takes (Disable): its collider and renderer go off, the
// pick-up effect appears and the kind's sound plays. Present at start and after
// a level reset; hidden and intangible once taken.
class PickUpManager : public LevelObject {
 public:
  static constexpr float kCollectEffectDepth = -5;  // z of the pick-up effect, in front of everything

  engine::PrefabRef collectParticles;  // the pick-up effect
  engine::ObjectRef audioSource;       // the object whose AudioSource plays the pick-up sound; none: this object's

  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // Collider and renderer off, the pick-up effect and the sound PickUpSound().
  void Disable();
  void Reset() override;
  void SetPause(bool state) override;

 protected:
  // The name of the sound played when taken.
  virtual std::string PickUpSound() const = 0;

 private:
  void InitReferences();
  void SetPresent(bool present);

  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> source;
};

}  // namespace game
