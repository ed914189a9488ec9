#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Drawable.h"

namespace engine {

// A backdrop layer drawn relative to the camera it is seen through: it follows
// `follow` of the camera's motion on each axis (1 stays fixed on the screen,
// like a sky; 0 stays fixed in the world; in between it scrolls slower than the
// ground, the farther the closer to 1), and repeats its picture side by side
// across the whole view, so its left and right edges must match.
//
// Placement: with the camera at x = 0 and y = `referenceY`, one copy is centred
// `offset` from the view's centre (moved by the camera's backdropOffsetY).
// `cover` draws the picture once, stretched over the whole view (a sky),
// instead; on an upright view it keeps the shape of `size` and spills over the
// sides. The object's own position is ignored; its z is the depth.
// `below` fills under the copies (a layer whose bottom row is solid).
class ParallaxSprite final : public Component, public Drawable {
 public:
  std::string sprite;         // "family/name"
  Vec3 size{16, 9, 0};        // world units of one copy
  Vec3 follow{0.5f, 0.5f, 0};
  Vec3 offset{0, 0, 0};
  float referenceY = 0;
  bool cover = false;
  // While clear, nothing; else the layer's bottom edge goes on in this colour
  // down past the view, where a tall view shows under the copies.
  Color below{0, 0, 0, 0};
  int orderInLayer = 0;

  std::string_view TypeName() const override { return "ParallaxSprite"; }
  void Fields(FieldVisitor& visitor) override;
  void SetSortingLayer(std::string layer);

  // Where the copies' centres go for a view centred at `camera` showing
  // `halfWidth` units either side: the x of each copy that shows, and the y.
  struct Placement {
    float firstX = 0;
    int copies = 0;
    float y = 0;
  };
  Placement Place(Vec3 camera, float halfWidth) const;

  DrawKey Key() const override;
  void Draw(DrawContext& context) const override;

 protected:
  void OnAwake() override;
  void OnActivation(bool active) override;

 private:
  std::string sortingLayer_ = "Default";
  int sortingLayerIndex_ = 0;
  bool awake_ = false;
  void DrawBelow(DrawContext& context, float bottom) const;
  // The picture of `below`, made when first drawn in that colour.
  mutable Color belowMade_{0, 0, 0, 0};
  mutable std::string belowName_, belowSvg_;
};

}  // namespace engine
