/*
 * Ties a sprite component to the render system: activation adds it there or removes it, Key gives
 * its place in the draw order and Draw turns its fields and transform into one SpriteDraw. A
 * sprite or layer name set before waking is stored unchecked; OnAwake then checks both and caches
 * the layer's index, which Key uses from then on.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

void SpriteRenderer::Fields(FieldVisitor& visitor) {
  visitor.Field("sprite", sprite_);
  visitor.Field("size", size);
  visitor.Field("color", color_);
  visitor.Field("flipX", flipX);
  visitor.Field("flipY", flipY);
  visitor.Field("sortingLayer", sortingLayer_);
  visitor.Field("orderInLayer", orderInLayer);
}

void SpriteRenderer::SetSprite(std::string sprite) {
  // The same name again returns before the file check, so repeating a call is cheap.
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  if (awake_) CheckSprite();
}

void SpriteRenderer::SetSortingLayer(std::string layer) {
  // Looked up before the name is stored: if the lookup throws, the old name and index both stay.
  if (awake_) sortingLayerIndex_ = world().Render().SortingLayerIndex(layer, *this);
  sortingLayer_ = std::move(layer);
}

void SpriteRenderer::OnAwake() {
  awake_ = true;
  sortingLayerIndex_ = world().Render().SortingLayerIndex(sortingLayer_, *this);
  CheckSprite();
}

void SpriteRenderer::OnActivation(bool active) {
  if (active) world().Render().Add(*this);
  else world().Render().Remove(*this);
}

void SpriteRenderer::CheckSprite() const {
  const Resources* resources = world().GetServices().resources;
  // An empty name draws nothing, so it passes; without resources there is nothing to check
  // against.
  if (sprite_.empty() || !resources) return;
  const std::string relative = "sprites/" + sprite_ + ".svg";
  if (!resources->Has(relative))
    throw DataError(relative, "SpriteRenderer on \"" + gameObject().name + "\"", "missing sprite \"" + sprite_ + "\"");
}

Bounds SpriteRenderer::Bounds() const {
  const Transform& t = transform();
  const Vec3 centre = t.Position();
  const Vec3 scale = t.LossyScale();
  // fabs, because a mirrored quad covers the same box. A 4 x 2 quad turned 90 degrees has halves 2
  // and 1, cosine 0 and sine 1, hence an extent of 1 x 2.
  const float halfWidth = std::fabs(size.x * scale.x) * 0.5f, halfHeight = std::fabs(size.y * scale.y) * 0.5f;
  const float angle = t.Rotation().ZDegrees() * kDegreesToRadians;
  const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  const Vec3 extent{c * halfWidth + s * halfHeight, s * halfWidth + c * halfHeight, 0};
  return {centre - extent, centre + extent};
}

DrawKey SpriteRenderer::Key() const {
  // Not awake yet (an object that starts hidden), it is asked only to be got ready.
  const int layer = awake_ ? sortingLayerIndex_ : std::max(0, world().Settings().SortingLayerIndex(sortingLayer_));
  return {layer, orderInLayer, transform().Position().z};
}

void SpriteRenderer::Draw(DrawContext& context) const {
  if (sprite_.empty()) return;
  const Transform& t = transform();
  const Vec3 scale = t.LossyScale();
  SpriteDraw d;
  d.sprite = sprite_;
  d.position = t.Position();
  // Mirroring travels as a negative size, so flipX on an object with a negative x scale cancels
  // out.
  d.width = size.x * scale.x * (flipX ? -1.0f : 1.0f);
  d.height = size.y * scale.y * (flipY ? -1.0f : 1.0f);
  d.rotationDegrees = t.Rotation().ZDegrees();
  d.color = color_;
  context.Sprite(d);
}

}  // namespace engine
