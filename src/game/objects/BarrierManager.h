#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class AudioManager;

// A gate of bars, tag "Barrier", driven by the floor switches linked to it:
// closed (`on`, solid) or open (`off`, its collider off so the hero passes).
// A level reset puts it back to its start state without a sound.
class BarrierManager : public LevelObject {
 public:
  OnOff state = OnOff::on;        // scene data; its value at start is restored by Reset
  engine::ObjectRef audioSource;  // the object whose AudioSource plays the gate sounds; none: this object's

  std::string_view TypeName() const override { return "BarrierManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // InitReferences, InitValues, then UpdateState(true): the gate is heard once when the level starts.
  void Start() override;

  // Toggles the state, with its sound.
  void Switch();
  void Reset() override;
  // Shows the state (animation "BarrierOpen" / "BarrierClose"), switches the
  // collider to match and, with `audio`, plays "DoorOpen" / "DoorClose".
  void UpdateState(bool audio);

  OnOff InitState() const { return initState; }

 private:
  void InitReferences();
  void InitValues();
  void SetColliderEnabled(bool enabled);

  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::Animator> barrierAnimator;
  engine::Ref<engine::AudioSource> source;
  OnOff initState = OnOff::on;
};

}  // namespace game
