#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"
#include "engine/ui/UICanvas.h"

namespace engine {

// The object's placement when the canvas is tall (a phone held upright, see
// UICanvas::IsTall): the layout made at the wide reference stays the data's,
// and each field given here replaces one part of it while the canvas is tall.
// An empty field leaves that part as the data has it.
//
//   position          local position, reference pixels (x, y)
//   anchor, anchoredPosition   replace those of the UIAnchor on the object
//   scale             multiplies the object's scale (one number, or x and y)
//   sprite            the SpriteRenderer's picture (a panel drawn upright)
//   size              the SpriteRenderer's size (x, y)
//   colliderSize      the BoxCollider's size (x, y)
//   wrapWidth         the UITextWrap's width
//
// Applied when it wakes and whenever the canvas turns between wide and tall
// (after the frame's updates), so a window turned or resized follows.
class UITallLayout final : public Behaviour {
 public:
  std::vector<float> position, anchor, anchoredPosition, scale, size, colliderSize, wrapWidth;
  std::string sprite;

  std::string_view TypeName() const override { return "UITallLayout"; }
  void Fields(FieldVisitor& visitor) override;
  void Awake() override;
  void LateUpdate() override;

  bool Tall() const { return tall_; }

 private:
  struct Placement {
    Vec3 position, anchor, anchoredPosition, scale{1, 1, 1}, size, colliderSize;
    float wrapWidth = 0;
    std::string sprite;
  };
  Placement Current() const;
  void Put(const Placement& placement);
  void Apply(bool tall);

  Placement wide_;  // as the data gave it
  UICanvas::Found canvas_;
  bool tall_ = false;
};

}  // namespace engine
