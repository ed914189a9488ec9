/*
 * Waits for a real-time deadline set in Start, or for an allowed skip, and then makes one scene
 * change. Destroying its own object afterwards ends the timer.
 */
#include "game/ui/TimedSceneChange.h"

#include "engine/input/Input.h"
#include "game/ui/UIManager.h"

namespace game {

void TimedSceneChange::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("time", time);
  visitor.Field("nextSceneName", nextSceneName);
  visitor.Field("skippable", skippable);
}

void TimedSceneChange::Start() { endTime = float(world().time.realtimeSinceStartup) + time; }

void TimedSceneChange::Update() {
  const engine::Input& input = world().GetInput();
  // shown is still false on the first Update, so a press held over from the screen before does not
  // skip this one.
  const bool skipped = skippable && shown && (input.GetPointerDown() || input.GetSubmitDown());
  shown = true;
  if (!skipped && float(world().time.realtimeSinceStartup) < endTime) return;
  Change();
}

void TimedSceneChange::Change() {
  if (!nextSceneName.empty()) {
    // Without a UIManager the scene still loads; only the record for Back is not kept.
    if (auto* ui = FindWithTag<UIManager>("UIManager")) ui->RememberSceneChange(nextSceneName);
    world().LoadScene(nextSceneName);
  }
  world().Destroy(gameObject());
}

}  // namespace game
