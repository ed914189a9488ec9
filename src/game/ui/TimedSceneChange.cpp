#include "game/ui/TimedSceneChange.h"

#include "game/ui/UIManager.h"

namespace game {

void TimedSceneChange::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("time", time);
  visitor.Field("nextSceneName", nextSceneName);
}

void TimedSceneChange::Start() { endTime = float(world().time.realtimeSinceStartup) + time; }

void TimedSceneChange::Update() {
  if (float(world().time.realtimeSinceStartup) < endTime) return;
  if (!nextSceneName.empty()) {
    if (auto* ui = FindWithTag<UIManager>("UIManager")) ui->RememberSceneChange(nextSceneName);
    world().LoadScene(nextSceneName);
  }
  world().Destroy(gameObject());
}

}  // namespace game
