/*
 * Draws a backdrop picture that drifts with the camera, either once over the whole view or as a
 * row of copies side by side. OnAwake turns the sorting layer's name into the index that Key
 * returns, and checks the settings that drawing relies on. Activation adds the component to the
 * world's RenderSystem and deactivation removes it. Draw then asks Place where the row goes for
 * the current view, and calls DrawBelow when the row's bottom edge shows above the view's.
 */
#include "engine/render/ParallaxSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace engine {

void ParallaxSprite::Fields(FieldVisitor& visitor) {
  visitor.Field("sprite", sprite);
  visitor.Field("size", size);
  visitor.Field("follow", follow);
  visitor.Field("offset", offset);
  visitor.Field("referenceY", referenceY);
  visitor.Field("cover", cover);
  visitor.Field("below", below);
  visitor.Field("sortingLayer", sortingLayer_);
  visitor.Field("orderInLayer", orderInLayer);
}

void ParallaxSprite::SetSortingLayer(std::string layer) {
  // Before waking only the name is kept and OnAwake looks it up. Afterwards the lookup comes
  // first, so an unknown layer throws and leaves the old name and index in place.
  if (awake_) sortingLayerIndex_ = world().Render().SortingLayerIndex(layer, *this);
  sortingLayer_ = std::move(layer);
}

void ParallaxSprite::OnAwake() {
  awake_ = true;
  sortingLayerIndex_ = world().Render().SortingLayerIndex(sortingLayer_, *this);
  const Resources* resources = world().GetServices().resources;
  // An empty sprite name passes, since Draw returns at once for it; without resources the check is
  // skipped.
  if (resources && !sprite.empty() && !resources->Find("sprites/" + sprite + ".svg"))
    throw DataError("sprites/" + sprite + ".svg", "ParallaxSprite on \"" + gameObject().name + "\"",
                    "missing sprite \"" + sprite + "\"");
  // Place divides by size.x, so a repeating layer must have a positive size; a covering one never
  // gets there.
  if (!cover && !(size.x > 0 && size.y > 0))
    throw DataError("ParallaxSprite on \"" + gameObject().name + "\": size must be positive");
}

void ParallaxSprite::OnActivation(bool active) {
  if (active) world().Render().Add(*this);
  else world().Render().Remove(*this);
}

ParallaxSprite::Placement ParallaxSprite::Place(Vec3 camera, float halfWidth) const {
  Placement p;
  // With follow.y at 1 this is camera.y + offset.y, at 0 it is referenceY + offset.y. At 0.5, with
  // referenceY and offset.y 0 and the camera at 4, it gives 2.
  p.y = camera.y + offset.y - (camera.y - referenceY) * (1 - follow.y);
  // Copies sit every size.x from the one at camera.x * follow.x + offset.x.
  const float anchor = camera.x * follow.x + offset.x;
  // A copy centred here would just touch the view's left edge from outside, so the first copy is
  // the last one at or before this point. Camera 10, halfWidth 8, size.x 16, follow.x 0.5 and no
  // offset: anchor 5, left -6, steps -1, firstX -11, and copies is ceil(37 / 16) + 1 = 4.
  const float left = camera.x - halfWidth - size.x * 0.5f;
  const float steps = std::floor((left - anchor) / size.x);
  p.firstX = anchor + steps * size.x;
  p.copies = int(std::ceil((camera.x + halfWidth + size.x * 0.5f - p.firstX) / size.x)) + 1;
  return p;
}

DrawKey ParallaxSprite::Key() const { return {sortingLayerIndex_, orderInLayer, transform().Position().z}; }

void ParallaxSprite::Draw(DrawContext& context) const {
  if (sprite.empty()) return;
  const CameraView& view = context.View();
  SpriteDraw d;
  d.sprite = sprite;
  if (cover) {
    d.position = {view.center.x, view.center.y, transform().Position().z};
    d.width = view.HalfWidth() * 2;
    d.height = view.orthographicSize * 2;
    // Stretched upright a picture would distort; it keeps its shape and
    // spills over the sides instead.
    if (view.Upright() && size.x > 0 && size.y > 0) d.width = std::max(d.width, d.height * size.x / size.y);
    context.Sprite(d);
    return;
  }
  const Placement p = Place({view.center.x, view.center.y + view.backdropOffsetY, view.center.z}, view.HalfWidth());
  // A sliver of overlap hides the seam that rounding could open between copies.
  const float pixel = 1 / view.PixelsPerUnit();
  // Half a pixel goes on each side of a copy, so neighbours overlap by one pixel while their
  // centres stay size.x apart.
  d.width = size.x + pixel;
  d.height = size.y;
  for (int i = 0; i < p.copies; ++i) {
    d.position = {p.firstX + float(i) * size.x, p.y, transform().Position().z};
    context.Sprite(d);
  }
  const float bottom = p.y - size.y / 2;
  // For example, a row at y 0 with size.y 9 ends at -4.5; in a view centred at 0 with
  // orthographicSize 5 the strip from there to -5 would be bare.
  if (below.a > 0 && bottom > view.center.y - view.orthographicSize) DrawBelow(context, bottom);
}

void ParallaxSprite::DrawBelow(DrawContext& context, float bottom) const {
  // One size whatever the view's height, so its picture is made once; the
  // view's bottom cuts it.
  constexpr float kDepth = 80;
  // The name and the SVG text are rebuilt only when the colour differs from the one they were made
  // for, so other frames build no strings.
  if (belowName_.empty() || !(belowMade_ == below)) {
    const auto channel = [](float c) { return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    char colour[32];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", channel(below.r), channel(below.g), channel(below.b));
    belowName_ = std::string("parallax-below") + colour + "-" + std::to_string(channel(below.a));
    belowSvg_ = std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='") +
                colour + "' fill-opacity='" + std::to_string(below.a) + "'/></svg>";
    belowMade_ = below;
  }
  const CameraView& view = context.View();
  SpriteDraw d;
  d.sprite = belowName_;
  // A sliver over the copies' bottom edge hides the seam.
  const float pixel = 1 / view.PixelsPerUnit();
  // The centre lies half the depth down, which puts the top edge exactly one pixel above the
  // copies' bottom.
  d.position = {view.center.x, bottom + pixel - kDepth / 2, transform().Position().z};
  d.width = view.HalfWidth() * 2 + 2;
  d.height = kDepth;
  context.Picture(d, belowSvg_);
}

}  // namespace engine
