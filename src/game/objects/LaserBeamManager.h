#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// The beam of a laser, tag "LaserBeam" (created and removed by its main
// LaserCapManager; the hero treats it as harm). It only freezes its animation
// while the level is paused.
class LaserBeamManager : public LevelObject {
 public:
  std::string_view TypeName() const override { return "LaserBeamManager"; }
  // Takes the animator when the beam is created, so a beam paused before its
  // first frame freezes too.
  void Awake() override;
  void Start() override;

  void SetPause(bool state) override;

 private:
  engine::Ref<engine::Animator> beamAnimator;
};

}  // namespace game
