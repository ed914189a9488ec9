/*
 * Adds up the stars stored per level for the current difficulty and writes the total into the
 * label beside it.
 */
#include "game/ui/StarCounterLabel.h"

#include "engine/render/TextLabel.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ProgressList.h"

namespace game {

void StarCounterLabel::Start() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  InitLabel();
}

void StarCounterLabel::InitLabel() {
  const std::string suffix = ProgressList::DifficultySuffix(platformManager->GetValue("DIFFICULTY"));
  // The key becomes "STAREASY" or "STARHARD". Entries past the 50th are left out, which matches
  // the maximum of 50 × 3 = 150.
  const int stars = ProgressList::Sum(platformManager->GetValue("STAR" + suffix), kLevels);
  auto* label = gameObject().GetComponent<engine::TextLabel>();
  if (!label) FailData("a StarCounterLabel needs a TextLabel on its object");
  label->SetText(std::to_string(stars) + " / " + std::to_string(kMaxStars));
}

}  // namespace game
