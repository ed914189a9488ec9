#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

// What both notice dialog families share: the parts are the objects tagged
// "DialogTitle" and "DialogContent" (captions) and "DialogOkButton" and
// "DialogCancelButton" (buttons), looked for in the dialog first and then in
// the scene. A dialog without a cancel button (the single-button one) just has
// no such part. Each family fills its parts with its own caption and button
// types (FillParts), and MenuDialog and MenuDialog2 are siblings on this base,
// so that looking a component up by either type finds only that type.
class MenuDialogBase : public Base {
 public:
  void Start() override { InitReferences(); }

  void InitReferences();

  // The part tagged `tag` under `root` (depth first, the root included), else in the scene.
  static engine::GameObject* FindPart(engine::GameObject& root, std::string_view tag);

 protected:
  // Texts are text ids, actions action names; an empty cancel label or action
  // leaves the cancel button's own. A part without a `Label` or `Button` is left alone.
  template <class Label, class Button>
  void FillParts(const std::string& titleId, const std::string& contentId, const std::string& okLabel,
                 const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);

 private:
  template <class T>
  static T* PartOf(const engine::ObjectRef& part) {
    return part ? part->GetComponent<T>() : nullptr;
  }

  engine::ObjectRef title, content, okButton, cancelButton;
  bool isInited = false;
};

template <class Label, class Button>
void MenuDialogBase::FillParts(const std::string& titleId, const std::string& contentId, const std::string& okLabel,
                               const std::string& okAction, const std::string& cancelLabel,
                               const std::string& cancelAction) {
  InitReferences();
  if (auto* label = PartOf<Label>(title)) label->SetLabelId(titleId);
  if (auto* label = PartOf<Label>(content)) label->SetLabelId(contentId);
  if (auto* ok = PartOf<Button>(okButton)) {
    ok->SetLabelId(okLabel);
    ok->SetActionId(okAction);
  }
  if (auto* cancel = PartOf<Button>(cancelButton)) {
    if (!cancelLabel.empty()) cancel->SetLabelId(cancelLabel);
    if (!cancelAction.empty()) cancel->SetActionId(cancelAction);
  }
}

}  // namespace game
