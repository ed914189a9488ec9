/*
 * Keeps a button's state, shows it on a sprite and hands clicks to listeners. The setters for
 * state change a field and call ShowState, which works out sprite and colour afresh from the
 * values OnAwake recorded, so tints do not pile up. Focus is shown separately, through the
 * object's scale.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIClickListener.h"

namespace engine {

namespace {
Color Tinted(Color base, Color tint) { return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a}; }
}  // namespace

void UIButton::Fields(FieldVisitor& visitor) {
  visitor.Field("interactable", interactable);
  visitor.Field("normalSprite", normalSprite_);
  visitor.Field("pressedColor", pressedColor);
  visitor.Field("disabledColor", disabledColor);
  visitor.Field("target", target);
  visitor.Field("disabledSprite", disabledSprite);
}

void UIButton::OnAwake() {
  // Until this is set ShowState does nothing: the setters only store their values, since
  // restColor_ has not been read from the sprite yet.
  awake_ = true;
  if (SpriteRenderer* sprite = TargetSprite()) {
    restColor_ = sprite->GetColor();
    // A name given earlier wins. Otherwise the sprite's own is remembered, so the button can
    // return to it after showing disabledSprite.
    if (normalSprite_.empty()) normalSprite_ = sprite->Sprite();
  }
  ShowState();
}

SpriteRenderer* UIButton::TargetSprite() const {
  GameObject* object = target ? target.Get() : &gameObject();
  return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

void UIButton::SetInteractable(bool value) {
  interactable = value;
  // A button disabled in mid-press must not look pressed when it is enabled again.
  if (!value) pressed_ = false;
  ShowState();
}

void UIButton::SetNormalSprite(std::string sprite) {
  normalSprite_ = std::move(sprite);
  ShowState();
}

void UIButton::SetPressed(bool pressed) {
  pressed_ = pressed && interactable;
  ShowState();
}

void UIButton::ShowState() {
  if (!awake_) return;
  SpriteRenderer* sprite = TargetSprite();
  if (!sprite) return;
  // Being disabled takes precedence over being pressed, here and in the colours below.
  sprite->SetSprite(!interactable && !disabledSprite.empty() ? disabledSprite : normalSprite_);
  if (!interactable) sprite->SetColor(Tinted(restColor_, disabledColor));
  else if (pressed_) sprite->SetColor(Tinted(restColor_, pressedColor));
  else sprite->SetColor(restColor_);
}

void UIButton::SetFocused(bool focused) {
  // A repeated call must not read the grown scale as the rest scale: a second focus would grow
  // 1.08 to about 1.17.
  if (focused == focused_) return;
  focused_ = focused;
  Transform& t = transform();
  if (focused) {
    restScale_ = t.LocalScale();
    t.SetLocalScale({restScale_.x * kFocusScale, restScale_.y * kFocusScale, restScale_.z});
  } else {
    t.SetLocalScale(restScale_);
  }
}

void UIButton::Click() {
  // Checked here as well as in SetPressed, because the state can change between press and release.
  if (!interactable || !IsActiveAndEnabled()) return;
  OnClicked();
  // Index loop over a copy of the list: a listener may add components.
  std::vector<UIClickListener*> listeners;
  for (const auto& component : gameObject().Components())
    if (component->IsEnabled())
      if (auto* listener = dynamic_cast<UIClickListener*>(component.get())) listeners.push_back(listener);
  // Tells after each call whether the object still exists; the plain pointers in the list cannot.
  const ObjectRef self(&gameObject());
  for (UIClickListener* listener : listeners) {
    if (!self) return;  // a listener destroyed the widget
    listener->OnClick();
  }
}

}  // namespace engine
