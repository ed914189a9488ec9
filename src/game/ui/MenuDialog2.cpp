/*
 * Fills the dialog through FillParts with MenuLabel2 and MenuButton2; a part that carries only the
 * first family's component is left unchanged.
 */
#include "game/ui/MenuDialog2.h"

#include "game/ui/MenuButton2.h"
#include "game/ui/MenuLabel2.h"

namespace game {

void MenuDialog2::InitDialog(const std::string& titleId, const std::string& contentId, const std::string& okLabel,
                             const std::string& okAction, const std::string& cancelLabel,
                             const std::string& cancelAction) {
  FillParts<MenuLabel2, MenuButton2>(titleId, contentId, okLabel, okAction, cancelLabel, cancelAction);
}

}  // namespace game
