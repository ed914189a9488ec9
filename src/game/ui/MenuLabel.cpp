/*
 * Rebuilds the text wrap, if the object has one, after the caption is set.
 */
#include "game/ui/MenuLabel.h"

#include "engine/ui/UITextWrap.h"

namespace game {

void MenuLabel::AfterLabel() {
  if (auto* wrap = gameObject().GetComponent<engine::UITextWrap>()) wrap->Rebuild();
}

}  // namespace game
