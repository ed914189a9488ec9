/*
 * Adds up the stored candy entries for the current difficulty and writes the total into the
 * object's label. Start must run before InitLabel, which uses the platform manager found there;
 * ActionManager calls InitLabel again after a difficulty switch.
 */
#include "game/ui/CandyCounterLabel.h"

#include "engine/render/TextLabel.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ProgressList.h"

namespace game {

void CandyCounterLabel::Start() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  InitLabel();
}

void CandyCounterLabel::InitLabel() {
  const std::string suffix = ProgressList::DifficultySuffix(platformManager->GetValue("DIFFICULTY"));
  const int candies = ProgressList::Sum(platformManager->GetValue("CANDY" + suffix), kLevels);
  auto* label = gameObject().GetComponent<engine::TextLabel>();
  if (!label) FailData("a CandyCounterLabel needs a TextLabel on its object");
  label->SetText(std::to_string(candies) + " / " + std::to_string(kLevels));
}

}  // namespace game
