#pragma once
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class GameManager;
class Parameters;
class PlayerManager;

// Turns the one touch (the engine's primary pointer) into the hero's requests,
// tag "ControlManager", on the kept managers object. In mode `menu` it does
// nothing; in mode `game` a tap asks for a jump (or, in the air, a roll, or a
// dive when an enemy is targeted) and a held touch boosts the jump. Touches in
// the top quarter of the screen belong to the buttons there and are ignored.
//
// The scene loader switches it to `menu` before every scene change and the
// level controller to `game` when a level starts.
class ControlManager : public Base {
 public:
  static constexpr float kIgnoredTopShare = 0.75f;  // from this share of the screen height up, touches are ignored

  std::string_view TypeName() const override { return "ControlManager"; }
  void Start() override;
  void Update() override;
  // Tells the hero of a release before the frame's physics steps spend the jump boost.
  void FixedUpdate() override;

  // Clears the touch flags and sets the mode; logs the change with the debug switch.
  void SetControlState(ControlState state, const std::string& caller);
  ControlState GetControlState() const { return controlState; }
  void ResetControls();

  bool TouchDownStart() const { return touchDownStart; }
  bool TouchDown() const { return touchDown; }

 private:
  void InitReferences();
  void UpdateGameControls();
  // The tap and the hold of this frame, once the touch flags are read.
  void RunTouch(float pointerY);

  engine::Ref<Parameters> parameters;
  engine::ObjectRef uiManager;
  engine::ObjectRef languageManager;
  engine::Ref<PlayerManager> player;
  engine::Ref<GameManager> gameManager;
  ControlState controlState = ControlState::menu;
  bool touchDownStart = false;
  bool touchDown = false;
  float time = 0;
};

}  // namespace game
