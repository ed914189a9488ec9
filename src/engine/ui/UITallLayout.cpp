/*
 * Switches an object between its wide and tall placement when the canvas changes shape. Apply acts
 * only on a change of state: it takes a snapshot with Current, replaces the parts that have a
 * field, and writes the result back with Put. The flag tall_ holds the state last applied, and
 * wide_ holds the values to go back to.
 */
#include "engine/ui/UITallLayout.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UITextWrap.h"

namespace engine {

namespace {

// A field's values over `rest`: one number is both x and y where `both`.
Vec3 Over(const std::vector<float>& values, Vec3 rest, bool both = false) {
  // Missing numbers come from `rest`: {0.5} over {1, 1, 1} gives {0.5, 1, 1}, or {0.5, 0.5, 1}
  // with `both`.
  if (values.empty()) return rest;
  const float y = values.size() > 1 ? values[1] : both ? values[0] : rest.y;
  return {values[0], y, values.size() > 2 ? values[2] : rest.z};
}

}  // namespace

void UITallLayout::Fields(FieldVisitor& visitor) {
  visitor.Field("position", position);
  visitor.Field("anchor", anchor);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Field("scale", scale);
  visitor.Field("sprite", sprite);
  visitor.Field("size", size);
  visitor.Field("colliderSize", colliderSize);
  visitor.Field("wrapWidth", wrapWidth);
}

// Parts whose component is absent keep the Placement defaults. Put skips the same absent
// components, so those defaults are not written anywhere.
UITallLayout::Placement UITallLayout::Current() const {
  Placement p;
  p.position = transform().LocalPosition();
  p.scale = transform().LocalScale();
  if (const auto* a = gameObject().GetComponent<UIAnchor>()) p.anchor = a->anchor, p.anchoredPosition = a->anchoredPosition;
  if (const auto* s = gameObject().GetComponent<SpriteRenderer>()) p.size = s->size, p.sprite = s->Sprite();
  if (const auto* b = gameObject().GetComponent<BoxCollider>()) p.colliderSize = b->size;
  if (const auto* w = gameObject().GetComponent<UITextWrap>()) p.wrapWidth = w->width;
  return p;
}

void UITallLayout::Put(const Placement& p) {
  if (!(transform().LocalPosition() == p.position)) transform().SetLocalPosition(p.position);
  if (!(transform().LocalScale() == p.scale)) transform().SetLocalScale(p.scale);
  if (auto* s = gameObject().GetComponent<SpriteRenderer>()) {
    s->size = p.size;
    if (s->Sprite() != p.sprite) s->SetSprite(p.sprite);
  }
  if (auto* b = gameObject().GetComponent<BoxCollider>()) b->size = p.colliderSize;
  // The wrap's own LateUpdate notices changed text but not a changed width, so a new width needs
  // an explicit Rebuild.
  if (auto* w = gameObject().GetComponent<UITextWrap>(); w && w->width != p.wrapWidth) {
    w->width = p.wrapWidth;
    w->Rebuild();
  }
  // Comes after the local position is written, so on an anchored object the anchor decides the
  // final place.
  if (auto* a = gameObject().GetComponent<UIAnchor>()) {
    a->anchor = p.anchor;
    a->SetAnchoredPosition(p.anchoredPosition);  // places the object now
  }
}

void UITallLayout::Awake() {
  // Must run before Apply, which overwrites the very values recorded here.
  wide_ = Current();
  const UICanvas* canvas = UICanvas::Find(*this);
  // Without a canvas the object counts as wide, and Apply(false) then changes nothing.
  Apply(canvas && canvas->IsTall());
}

void UITallLayout::LateUpdate() {
  const UICanvas* canvas = UICanvas::Find(*this, canvas_);
  const bool tall = canvas && canvas->IsTall();
  if (tall != tall_) Apply(tall);
}

void UITallLayout::Apply(bool tall) {
  if (tall_ && !tall) {
    // Back to wide: keep what the game moved meanwhile where nothing here moves it.
    Placement now = Current();
    if (!position.empty()) now.position = wide_.position;
    if (!anchor.empty()) now.anchor = wide_.anchor;
    if (!anchoredPosition.empty()) now.anchoredPosition = wide_.anchoredPosition;
    if (!scale.empty()) now.scale = wide_.scale;
    if (!size.empty()) now.size = wide_.size;
    if (!sprite.empty()) now.sprite = wide_.sprite;
    if (!colliderSize.empty()) now.colliderSize = wide_.colliderSize;
    if (!wrapWidth.empty()) now.wrapWidth = wide_.wrapWidth;
    Put(now);
  } else if (tall && !tall_) {
    Placement p = Current();
    p.position = Over(position, p.position);
    p.anchor = Over(anchor, p.anchor);
    p.anchoredPosition = Over(anchoredPosition, p.anchoredPosition);
    // The factor multiplies the recorded wide scale, not the current one, so repeated turns do not
    // compound: wide {2, 2, 1} with factor 0.5 gives {1, 1, 1}.
    const Vec3 factor = Over(scale, {1, 1, 1}, true);
    p.scale = {wide_.scale.x * factor.x, wide_.scale.y * factor.y, wide_.scale.z};
    p.size = Over(size, p.size);
    if (!sprite.empty()) p.sprite = sprite;
    p.colliderSize = Over(colliderSize, p.colliderSize);
    if (!wrapWidth.empty()) p.wrapWidth = wrapWidth[0];
    Put(p);
  }
  tall_ = tall;
}

}  // namespace engine
