#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {


// A springy mushroom (vertical) or side pad (horizontal), tag "Bumper". The
// hero entering the trigger is launched by `orientation` (OnHeroTrigger); the
// bumper shows the bump ("BumperBump") for bumpDuration seconds of unpaused
// time, then rests ("BumperStop"). A new touch during a bump starts it over.
class BumperManager : public LevelObject {
 public:
  static constexpr float bumpDuration = 0.2f;  // seconds the bump animation is held

  Orientation orientation = Orientation::vertical;  // scene data

  std::string_view TypeName() const override { return "BumperManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  void StartBump();
  void StopBump();
  // A bump under way is not frozen.
  void SetPause(bool state) override;
  // Also shifts a 0: a past time is cleared at the next unpaused frame.
  void FixTimes(float increment) override;
  // The hero entered the trigger: it bumps and launches the hero
  // (a bumped jump: three times the impulse, upwards or across with a turn).
  void OnHeroTrigger(PlayerManager& hero) override;

  float BumpEndTime() const { return bumpEndTime; }

 private:
  void InitReferences();

  engine::Ref<engine::Animator> bumpAnimator;
  float time = 0;
  float bumpEndTime = 0;
};

}  // namespace game
