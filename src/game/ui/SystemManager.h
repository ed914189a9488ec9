#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class ActionManager;
class GameManager;
class UIManager;

// The application's life events, on the kept managers: the back key (Escape,
// a gamepad's B) pauses a level in play with its pause dialog and continues it
// from there (the dialog's exit button leaves the level), and elsewhere runs
// "Back"; going to the background (the window losing
// focus or being minimised) pauses a running level with its pause dialog and
// flushes the store; coming back leaves the level paused; quitting flushes the
// store. Notifications in the first 2 s after start-up are ignored: windows
// gain and lose focus while they open.
class SystemManager : public Base {
 public:
  static constexpr double kStartUpGuard = 2.0;  // seconds of real time

  std::string_view TypeName() const override { return "SystemManager"; }
  void Start() override { InitReferences(); }
  void Update() override;

  void InitReferences();
  void HandleBackButton();
  // paused: the application goes to the background (true) or comes back.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

 protected:
  // The world ends (the application quits) with the kept managers.
  void OnDestroyed() override { OnApplicationQuit(); }

 private:
  void FlushStore() const;
  void FindLevelController();
  // Whether the back key paused or continued a level.
  bool TogglePauseByBackKey();

  engine::Ref<ActionManager> actionManager;
  engine::Ref<UIManager> uiManager;
  engine::Ref<GameManager> gameManager;
};

}  // namespace game
