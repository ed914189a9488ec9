#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class PlatformManager;

// Counts the visits to the main menu ("PLAYS") each time its scene starts;
// from the 50th visit on each visit reports the achievement for it.
class MainMenu : public Base {
 public:
  static constexpr int kPlaysForAchievement = 50;
  static constexpr int kPlaysAchievement = 11;  // achievement table index

  std::string_view TypeName() const override { return "MainMenu"; }
  void Start() override;
  void CheckPlayTimes();

 private:
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
