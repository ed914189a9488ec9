/*
 * Raises the stored visit count by one when the menu starts and reports the achievement once the
 * new count reaches the threshold.
 */
#include "game/ui/MainMenu.h"

#include <charconv>

#include "game/services/PlatformManager.h"

namespace game {

void MainMenu::Start() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  CheckPlayTimes();
}

void MainMenu::CheckPlayTimes() {
  const std::string stored = platformManager->GetValue("PLAYS");
  int plays = 0;
  std::from_chars(stored.data(), stored.data() + stored.size(), plays);  // "" (or garbage) counts as 0
  plays += 1;
  platformManager->SetValue("PLAYS", std::to_string(plays));
  // The raised count is compared, so a stored "49" becomes 50 and reports.
  if (plays >= kPlaysForAchievement) platformManager->ReportAchievement(PlatformManager::GameId(kPlaysAchievement));
}

}  // namespace game
