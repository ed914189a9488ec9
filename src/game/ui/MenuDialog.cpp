/*
 * Passes the dialog's texts and actions to FillParts, choosing MenuLabel and MenuButton as the
 * component types to look for on the parts.
 */
#include "game/ui/MenuDialog.h"

#include "game/ui/MenuButton.h"
#include "game/ui/MenuLabel.h"

namespace game {

void MenuDialog::InitDialog(const std::string& titleId, const std::string& contentId, const std::string& okLabel,
                            const std::string& okAction, const std::string& cancelLabel,
                            const std::string& cancelAction) {
  FillParts<MenuLabel, MenuButton>(titleId, contentId, okLabel, okAction, cancelLabel, cancelAction);
}

}  // namespace game
