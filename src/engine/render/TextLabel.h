#pragma once
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Drawable.h"

namespace engine {

// A line of text in the world at its object's position: fontSize is the world
// height of one line (scaled by the object's vertical scale), align -1 puts the
// text's left edge on the position, 0 its centre, 1 its right edge. Newlines
// start new lines. Drawn in the sorting order like sprites; the object's
// rotation is ignored. Unknown sorting layers are a DataError.
class TextLabel final : public Component, public Drawable {
 public:
  float fontSize = 0.5f;  // world units of one line
  int align = 0;
  int orderInLayer = 0;

  std::string_view TypeName() const override { return "TextLabel"; }
  void Fields(FieldVisitor& visitor) override;

  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  void SetColor(Color color) { color_ = color; }
  Color GetColor() const { return color_; }
  void SetSortingLayer(std::string layer);
  const std::string& SortingLayer() const { return sortingLayer_; }

  DrawKey Key() const override;
  void Draw(DrawContext& context) const override;
  // Its font at its size, even before it has a text (one set when it shows).
  void Prepare(DrawContext& context) const override;

 protected:
  void OnAwake() override;
  void OnActivation(bool active) override;

 private:
  std::string text_;
  Color color_{};
  std::string sortingLayer_ = "Default";
  int sortingLayerIndex_ = 0;
  bool awake_ = false;

  TextDraw Drawn() const;
};

}  // namespace engine
