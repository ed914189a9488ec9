/*
 * Hands a line of text to the render system as a drawable component. OnAwake resolves the sorting
 * layer's name to an index, OnActivation adds the label to the render system or removes it, and
 * Key gives its place in the drawing order. Draw and Prepare both send what Drawn puts together,
 * so the text made ready is the text shown.
 */
#include "engine/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TextLabel::Fields(FieldVisitor& visitor) {
  visitor.Field("text", text_);
  visitor.Field("fontSize", fontSize);
  visitor.Field("color", color_);
  visitor.Field("align", align);
  visitor.Field("sortingLayer", sortingLayer_);
  visitor.Field("orderInLayer", orderInLayer);
}

// The index is looked up before the name is moved away; before OnAwake only the name is stored.
void TextLabel::SetSortingLayer(std::string layer) {
  if (awake_) sortingLayerIndex_ = world().Render().SortingLayerIndex(layer, *this);
  sortingLayer_ = std::move(layer);
}

void TextLabel::OnAwake() {
  awake_ = true;
  sortingLayerIndex_ = world().Render().SortingLayerIndex(sortingLayer_, *this);
}

void TextLabel::OnActivation(bool active) {
  if (active) world().Render().Add(*this);
  else world().Render().Remove(*this);
}

// Before OnAwake the layer is looked up by name on each call, and a negative result becomes layer
// 0.
DrawKey TextLabel::Key() const {
  // Not awake yet (an object that starts hidden), it is asked only to be got ready.
  const int layer = awake_ ? sortingLayerIndex_ : std::max(0, world().Settings().SortingLayerIndex(sortingLayer_));
  return {layer, orderInLayer, transform().Position().z};
}

TextDraw TextLabel::Drawn() const {
  TextDraw d;
  d.text = text_;
  d.position = transform().Position();
  // The absolute value keeps the height positive on a flipped object: fontSize 0.5 at a y scale of
  // -2 gives 1.
  d.height = fontSize * std::fabs(transform().LossyScale().y);
  d.color = color_;
  // Only the sign of align counts, so -3 is sent as -1.
  d.align = align < 0 ? -1 : align > 0 ? 1 : 0;
  return d;
}

void TextLabel::Draw(DrawContext& context) const {
  if (!text_.empty()) context.Text(Drawn());
}

void TextLabel::Prepare(DrawContext& context) const { context.Text(Drawn()); }

}  // namespace engine
