#pragma once
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"

namespace engine {

class SpriteRenderer;

// A touchable widget of the interface. Touches reach it through an enabled
// BoxCollider on its own object (the game switches those off behind dialogs);
// pressing and releasing on it is a click (UICanvas), which goes to every
// enabled UIClickListener component of its object, in component order.
//
// A button that is not interactable shows `disabledColor` (and
// `disabledSprite`, when given) and ignores clicks, but still takes the
// touches that land on it. While pressed it shows `pressedColor`. Both tints
// multiply the colour of its target sprite, the SpriteRenderer on `target`
// (default: this object), whose sprite `normalSprite` sets when given.
class UIButton : public Component {
 public:
  bool interactable = true;
  Color pressedColor{0.82f, 0.82f, 0.82f, 1};
  Color disabledColor{0.72f, 0.7f, 0.76f, 0.6f};
  ObjectRef target;  // whose SpriteRenderer shows the button; none: this object
  std::string disabledSprite;  // shown while not interactable; "": the normal sprite

  std::string_view TypeName() const override { return "UIButton"; }
  void Fields(FieldVisitor& visitor) override;

  void SetInteractable(bool value);
  bool Interactable() const { return interactable; }
  // The sprite the button shows (its target's sprite).
  void SetNormalSprite(std::string sprite);
  const std::string& NormalSprite() const { return normalSprite_; }

  // For the canvas: the press starts and ends; Click runs the click if interactable.
  void SetPressed(bool pressed);
  bool Pressed() const { return pressed_; }
  void Click();
  // For the canvas: the keyboard focus, shown by growing the widget's object
  // by kFocusScale; losing it restores the scale the object had.
  void SetFocused(bool focused);
  bool Focused() const { return focused_; }
  static constexpr float kFocusScale = 1.08f;

 protected:
  void OnAwake() override;
  // What the widget itself does on a click, before the listeners hear it.
  virtual void OnClicked() {}
  SpriteRenderer* TargetSprite() const;
  void ShowState();

 private:
  std::string normalSprite_;
  Color restColor_{};
  bool pressed_ = false;
  bool awake_ = false;
  bool focused_ = false;
  Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
