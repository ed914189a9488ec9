#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class PlatformManager;

// The death counters of the options (tag "DeathsContainer"): the TextLabels
// of the objects tagged "DeathCountTotal" and "DeathCountActual" show the
// stored "DEATHSTOTAL" and "DEATHSACTUAL" as they are; refreshed when it
// starts and after the action "ResetDeaths".
class MenuDeathsContainer : public Base {
 public:
  std::string_view TypeName() const override { return "MenuDeathsContainer"; }
  void Start() override;

  void UpdateDeathCounters();
  void InitValues() { UpdateDeathCounters(); }

 private:
  void InitReferences();
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
