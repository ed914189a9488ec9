#include "game/ui/MenuDialog2.h"

#include "game/ui/MenuButton2.h"
#include "game/ui/MenuDialog.h"
#include "game/ui/MenuLabel2.h"

namespace game {

namespace {
template <class T>
T* PartOf(const engine::ObjectRef& part) {
  return part ? part->GetComponent<T>() : nullptr;
}
}  // namespace

void MenuDialog2::InitReferences() {
  if (isInited) return;
  title = MenuDialog::FindPart(gameObject(), "DialogTitle");
  content = MenuDialog::FindPart(gameObject(), "DialogContent");
  okButton = MenuDialog::FindPart(gameObject(), "DialogOkButton");
  cancelButton = MenuDialog::FindPart(gameObject(), "DialogCancelButton");
  isInited = true;
}

void MenuDialog2::InitDialog(const std::string& titleId, const std::string& contentId, const std::string& okLabel,
                             const std::string& okAction, const std::string& cancelLabel,
                             const std::string& cancelAction) {
  InitReferences();
  if (auto* label = PartOf<MenuLabel2>(title)) label->SetLabelId(titleId);
  if (auto* label = PartOf<MenuLabel2>(content)) label->SetLabelId(contentId);
  if (auto* ok = PartOf<MenuButton2>(okButton)) {
    ok->SetLabelId(okLabel);
    ok->SetActionId(okAction);
  }
  if (auto* cancel = PartOf<MenuButton2>(cancelButton)) {
    if (!cancelLabel.empty()) cancel->SetLabelId(cancelLabel);
    if (!cancelAction.empty()) cancel->SetActionId(cancelAction);
  }
}

}  // namespace game
