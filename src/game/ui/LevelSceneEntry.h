#pragma once
#include <string_view>

#include "game/core/Base.h"

namespace game {

// Lets a level scene start on its own (the command line's --scene Level07):
// when its object wakes and no level has been chosen yet (the parameters'
// level id is 0), the level is the one the scene's name gives ("Level" and
// two digits), set as choosing it on the level selection sets it. Its Awake
// comes after the kept managers' and before any Start, so the level
// controller starts on the right level.
class LevelSceneEntry : public Base {
 public:
  std::string_view TypeName() const override { return "LevelSceneEntry"; }
  void Awake() override;

  // The level a scene not named "LevelNN" plays as.
  static constexpr int kDraftLevelId = 1;
  // The level of a scene name ("Level07" → 7), 0 for any other name.
  static int LevelIdOf(std::string_view sceneName);
};

}  // namespace game
