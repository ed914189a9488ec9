#include "engine/render/TextLabel.h"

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

DrawKey TextLabel::Key() const { return {sortingLayerIndex_, orderInLayer, transform().Position().z}; }

void TextLabel::Draw(DrawContext& context) const {
  if (text_.empty()) return;
  TextDraw d;
  d.text = text_;
  d.position = transform().Position();
  d.height = fontSize * std::fabs(transform().LossyScale().y);
  d.color = color_;
  d.align = align < 0 ? -1 : align > 0 ? 1 : 0;
  context.Text(d);
}

}  // namespace engine
