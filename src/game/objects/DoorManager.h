#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {

// The level's exit, tag "Door": closed (its trigger off) until the key is
// taken; once open, the hero touching it completes the level (the hero's side).
class DoorManager : public LevelObject {
 public:
  engine::ObjectRef frame, light1, light2, light3;  // scene data, each with an animator

  std::string_view TypeName() const override { return "DoorManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // Plays "DoorOpen" and enables the door's collider.
  void Open();
  static constexpr float heroScore = 10000;  // points for reaching the open door
  // The hero entered the trigger: the level is completed (the trigger is on
  // only while the door is open), unless the level is paused.
  void OnHeroTrigger(PlayerManager& hero) override;
  // Plays "DoorClosed" and disables the door's collider.
  void Reset() override;
  void SetPause(bool state) override;

  bool IsOpen() const { return open; }

 private:
  void InitReferences();
  void SetColliderEnabled(bool enabled);

  engine::Ref<engine::Animator> doorAnimator, frameAnimator, lightAnimator1, lightAnimator2, lightAnimator3;
  bool open = false;
};

}  // namespace game
