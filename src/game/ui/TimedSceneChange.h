#pragma once
#include <string>
#include <string_view>

#include "game/core/Base.h"

namespace game {

// A self-removing timer for screens that move on by themselves (the splash):
// `time` seconds of real time after it starts it loads `nextSceneName`
// directly (no fade; "" loads nothing), then removes its own object. The
// interface remembers the change like any other, so that Back from the next
// scenes leads where the player came from, never to the splash.
class TimedSceneChange : public Base {
 public:
  float time = 0;              // seconds
  std::string nextSceneName;

  std::string_view TypeName() const override { return "TimedSceneChange"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  float EndTime() const { return endTime; }

 private:
  float endTime = 0;
};

}  // namespace game
