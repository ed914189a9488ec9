/*
 * Computes where an object belongs on the canvas, moves it there and, if asked, sizes its sprite
 * to cover the canvas. Apply does this work and can run every frame, because it writes only values
 * that differ. Awake records the sprite's size before the first Apply, which may overwrite it.
 */
#include "engine/ui/UIAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UICanvas.h"

namespace engine {

void UIAnchor::Fields(FieldVisitor& visitor) {
  visitor.Field("anchor", anchor);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Enum("fit", fit, {"none", "stretch", "cover"});
}

void UIAnchor::Awake() {
  if (const SpriteRenderer* sprite = gameObject().GetComponent<SpriteRenderer>()) restSpriteSize_ = sprite->size;
  Apply();
}

void UIAnchor::SetAnchoredPosition(Vec3 position) {
  anchoredPosition = position;
  Apply();
}

void UIAnchor::Apply() {
  UICanvas* canvas = UICanvas::Find(*this, canvas_);
  if (!canvas) return;
  Transform& canvasTransform = canvas->transform();
  const Vec3 size = canvas->Size();
  // The canvas's origin is its centre, hence the 0.5. On a canvas 1920 wide, anchor.x 0 with an
  // offset of 80 gives -960 + 80 = -880.
  const Vec3 local{(anchor.x - 0.5f) * size.x + anchoredPosition.x, (anchor.y - 0.5f) * size.y + anchoredPosition.y, 0};
  Transform& t = transform();
  Vec3 wantedLocal{local.x, local.y, t.LocalPosition().z};
  // Under any other parent the point goes through world space into that parent's units. The object
  // keeps its own depth in both cases.
  if (t.Parent() != &canvasTransform) {
    Vec3 world = canvasTransform.TransformPoint(local);
    world.z = t.Position().z;
    wantedLocal = t.Parent() ? t.Parent()->InverseTransformPoint(world) : world;
  }
  // Only real changes: a moved transform makes its colliders move in the physics world too.
  if (!(t.LocalPosition() == wantedLocal)) t.SetLocalPosition(wantedLocal);

  if (fit == Fit::none) return;
  SpriteRenderer* sprite = gameObject().GetComponent<SpriteRenderer>();
  if (!sprite) return;
  // The sprite's size is scaled by the object's scale: give it the canvas's
  // extent in the object's own units.
  const Vec3 canvasScale = canvasTransform.LossyScale(), ownScale = t.LossyScale();
  // A scale near zero would make the division blow up, so the ratio falls back to 1.
  const float toOwnX = std::fabs(ownScale.x) > 1e-9f ? canvasScale.x / ownScale.x : 1;
  const float toOwnY = std::fabs(ownScale.y) > 1e-9f ? canvasScale.y / ownScale.y : 1;
  // Placed off the canvas's centre, it still reaches the far edges.
  const Vec3 covered{size.x + 2 * (std::fabs(local.x) + kFitOverscan), size.y + 2 * (std::fabs(local.y) + kFitOverscan), 0};
  // A mirrored object has a negative scale, but the size must stay positive.
  Vec3 wanted{covered.x * std::fabs(toOwnX), covered.y * std::fabs(toOwnY), sprite->size.z};
  if (fit == Fit::cover) {
    if (!(sprite->size == coveredSize_)) restSpriteSize_ = sprite->size;
    if (restSpriteSize_.x > 0 && restSpriteSize_.y > 0) {
      // The larger ratio covers both axes: a 1000 by 1000 sprite wanted at 1928 by 1088 grows
      // 1.928 times, to 1928 by 1928.
      const float grow = std::max(wanted.x / restSpriteSize_.x, wanted.y / restSpriteSize_.y);
      wanted = {restSpriteSize_.x * grow, restSpriteSize_.y * grow, sprite->size.z};
    }
    coveredSize_ = wanted;
  }
  if (!(sprite->size == wanted)) sprite->size = wanted;
}

}  // namespace engine
