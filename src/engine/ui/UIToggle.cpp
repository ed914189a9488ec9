/*
 * Keeps value_ and its pictures in step: waking, clicking and SetValue all end in ShowValue, which
 * updates the checkmark and sprite.
 */
#include "engine/ui/UIToggle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void UIToggle::Fields(FieldVisitor& visitor) {
  UIButton::Fields(visitor);
  visitor.Field("value", value_);
  visitor.Field("checkmark", checkmark);
  visitor.Field("onSprite", onSprite);
  visitor.Field("offSprite", offSprite);
}

void UIToggle::OnAwake() {
  UIButton::OnAwake();
  ShowValue();
}

void UIToggle::SetValue(bool value) {
  value_ = value;
  ShowValue();
}

void UIToggle::ShowValue() {
  if (GameObject* mark = checkmark.Get()) mark->SetActive(value_);
  const std::string& sprite = value_ ? onSprite : offSprite;
  // With both sprite names empty, the checkmark alone shows the value.
  if (!sprite.empty()) SetNormalSprite(sprite);
}

}  // namespace engine
