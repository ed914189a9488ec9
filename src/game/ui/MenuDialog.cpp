#include "game/ui/MenuDialog.h"

#include "game/ui/MenuButton.h"
#include "game/ui/MenuLabel.h"

namespace game {

namespace {

engine::GameObject* FindBelow(engine::GameObject& object, std::string_view tag) {
  if (object.tag == tag) return &object;
  for (engine::Transform* child : object.transform().Children())
    if (engine::GameObject* found = FindBelow(child->gameObject(), tag)) return found;
  return nullptr;
}

template <class T>
T* PartOf(const engine::ObjectRef& part) {
  return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace

engine::GameObject* MenuDialog::FindPart(engine::GameObject& root, std::string_view tag) {
  if (engine::GameObject* found = FindBelow(root, tag)) return found;
  return root.world().FindWithTag(tag);
}

void MenuDialog::InitReferences() {
  if (isInited) return;
  title = FindPart(gameObject(), "DialogTitle");
  content = FindPart(gameObject(), "DialogContent");
  okButton = FindPart(gameObject(), "DialogOkButton");
  cancelButton = FindPart(gameObject(), "DialogCancelButton");
  isInited = true;
}

void MenuDialog::InitDialog(const std::string& titleId, const std::string& contentId, const std::string& okLabel,
                            const std::string& okAction, const std::string& cancelLabel,
                            const std::string& cancelAction) {
  InitReferences();
  if (auto* label = PartOf<MenuLabel>(title)) label->SetLabelId(titleId);
  if (auto* label = PartOf<MenuLabel>(content)) label->SetLabelId(contentId);
  if (auto* ok = PartOf<MenuButton>(okButton)) {
    ok->SetLabelId(okLabel);
    ok->SetActionId(okAction);
  }
  if (auto* cancel = PartOf<MenuButton>(cancelButton)) {
    if (!cancelLabel.empty()) cancel->SetLabelId(cancelLabel);
    if (!cancelAction.empty()) cancel->SetActionId(cancelAction);
  }
}

}  // namespace game
