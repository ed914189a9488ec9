#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/ui/UIButton.h"

namespace engine {

// A check box: a button whose click flips its value before the listeners hear
// it. The value shows through `checkmark` (an object active exactly while the
// value is on) and, when given, the target's sprite `onSprite` / `offSprite`.
class UIToggle final : public UIButton {
 public:
  ObjectRef checkmark;
  std::string onSprite, offSprite;

  std::string_view TypeName() const override { return "UIToggle"; }
  void Fields(FieldVisitor& visitor) override;

  void SetValue(bool value);
  bool Value() const { return value_; }

 protected:
  void OnAwake() override;
  void OnClicked() override { SetValue(!value_); }

 private:
  void ShowValue();
  bool value_ = false;
};

}  // namespace engine
