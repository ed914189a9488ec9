/*
 * Copies two stored death counts into their labels, at the start and whenever UpdateDeathCounters
 * is called.
 */
#include "game/ui/MenuDeathsContainer.h"

#include "engine/render/TextLabel.h"
#include "game/services/PlatformManager.h"

namespace game {

void MenuDeathsContainer::Start() {
  InitReferences();
  UpdateDeathCounters();
}

void MenuDeathsContainer::InitReferences() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
}

void MenuDeathsContainer::UpdateDeathCounters() {
  // Lets the public update run before Start has looked up the manager.
  if (!platformManager) InitReferences();
  // A label that isn't found is skipped, so a scene may show just one count.
  if (auto* total = FindWithTag<engine::TextLabel>("DeathCountTotal"))
    total->SetText(platformManager->GetValue("DEATHSTOTAL"));
  if (auto* actual = FindWithTag<engine::TextLabel>("DeathCountActual"))
    actual->SetText(platformManager->GetValue("DEATHSACTUAL"));
}

}  // namespace game
