#pragma once

namespace engine {

// A component that hears the clicks of the UIButton (or UIToggle) on its own
// object. Game widgets derive from it beside their behaviour base; the button
// finds them on its object when it is clicked.
class UIClickListener {
 public:
  virtual ~UIClickListener() = default;
  // Called on the main thread, from the canvas's Update, once per click of an
  // interactable button; it may change, create or destroy anything.
  virtual void OnClick() = 0;
};

}  // namespace engine
