#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"
#include "engine/ui/UICanvas.h"

namespace engine {

// Keeps its object at a point of the canvas, so a layout made at the reference
// size holds at every window shape: `anchor` is the point as shares of the
// canvas (0, 0 bottom-left, 1, 1 top-right; default the centre) and
// `anchoredPosition` an offset from it in reference pixels. A button anchored
// at (0, 1) with an offset of (80, -60) stays near the top-left corner whether
// the window is 16:9, 4:3 or a tall phone.
//
// `fit` also sizes the SpriteRenderer on the object from the canvas: "stretch"
// covers the canvas (the black fade), "cover" covers it keeping the sprite's
// proportions (backgrounds); both reach a few pixels past the edges, so the
// soft edge of a drawn picture never shows, also when anchored off the
// canvas's centre (a veil whose clear middle sits low on a tall screen).
// "cover" keeps the proportions of the size it was given: the data's, or the
// one a UITallLayout gives it while the canvas is tall.
//
// Placed when it wakes and after every frame's updates (LateUpdate), so it
// follows a resized window. Do not animate the position of an anchored object;
// animate a child.
class UIAnchor final : public Behaviour {
 public:
  enum class Fit { none, stretch, cover };
  static constexpr float kFitOverscan = 4;  // reference pixels past the canvas, each way

  Vec3 anchor{0.5f, 0.5f, 0};
  Vec3 anchoredPosition{};
  Fit fit = Fit::none;

  std::string_view TypeName() const override { return "UIAnchor"; }
  void Fields(FieldVisitor& visitor) override;
  void Awake() override;
  void LateUpdate() override { Apply(); }

  void SetAnchoredPosition(Vec3 position);
  Vec3 AnchoredPosition() const { return anchoredPosition; }
  // Places (and sizes) the object now.
  void Apply();

 private:
  // The sprite's size as the data (or a tall layout since) gives it, for
  // "cover": a size other than the one last set here is a new rest size.
  Vec3 restSpriteSize_{1, 1, 1};
  Vec3 coveredSize_{};
  UICanvas::Found canvas_;
};

}  // namespace engine
