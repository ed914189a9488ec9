#pragma once
#include <string>
#include <string_view>

#include "game/core/Base.h"

namespace game {

// A self-removing timer for screens that move on by themselves (the splash):
// `time` seconds of real time after it starts it loads `nextSceneName`
// directly (no fade; "" loads nothing), then removes its own object. The
// interface remembers the change like any other, so that Back from the next
// scenes leads where the player came from, never to the splash. When
// `skippable`, a tap or a key (the pointer or submit) makes the change at once,
// from the frame after the screen first showed: a player need not wait.
class TimedSceneChange : public Base {
 public:
  float time = 0;              // seconds
  std::string nextSceneName;
  bool skippable = false;

  std::string_view TypeName() const override { return "TimedSceneChange"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  float EndTime() const { return endTime; }

 private:
  void Change();

  float endTime = 0;
  bool shown = false;  // a frame has been drawn since Start
};

}  // namespace game
