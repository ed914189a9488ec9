/*
 * Shows or hides the wired dialog through its active flag, doing nothing when none is wired.
 */
#include "game/ui/DialogAndroidFix.h"

namespace game {

void DialogAndroidFix::Fields(engine::FieldVisitor& visitor) { visitor.Field("dialog", dialog); }

void DialogAndroidFix::ActivateDialog() {
  if (dialog) dialog->SetActive(true);
}

void DialogAndroidFix::DeactivateDialog() {
  if (dialog) dialog->SetActive(false);
}

}  // namespace game
