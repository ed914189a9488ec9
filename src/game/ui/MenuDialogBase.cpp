/*
 * Finds the dialog's captions and buttons by tag and keeps them for FillParts. The dialog's own
 * tree is searched before the scene, so with two complete dialogs present each finds its own
 * parts.
 */
#include "game/ui/MenuDialogBase.h"

#include "engine/core/World.h"

namespace game {

namespace {

engine::GameObject* FindBelow(engine::GameObject& object, std::string_view tag) {
  if (object.tag == tag) return &object;
  for (engine::Transform* child : object.transform().Children())
    if (engine::GameObject* found = FindBelow(child->gameObject(), tag)) return found;
  return nullptr;
}

}  // namespace

engine::GameObject* MenuDialogBase::FindPart(engine::GameObject& root, std::string_view tag) {
  if (engine::GameObject* found = FindBelow(root, tag)) return found;
  return root.world().FindWithTag(tag);
}

void MenuDialogBase::InitReferences() {
  // Start and each FillParts call this; the flag makes the search happen once, so a part missing
  // then is not looked for again.
  if (isInited) return;
  title = FindPart(gameObject(), "DialogTitle");
  content = FindPart(gameObject(), "DialogContent");
  okButton = FindPart(gameObject(), "DialogOkButton");
  cancelButton = FindPart(gameObject(), "DialogCancelButton");
  isInited = true;
}

}  // namespace game
