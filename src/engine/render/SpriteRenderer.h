#pragma once
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Drawable.h"

namespace engine {

// Draws one SVG sprite centred on its object: sprite "family/name" is
// assets/sprites/family/name.svg. The quad is `size` world units, scaled by the
// object's lossy scale (a negative scale mirrors it, as flipX / flipY do) and
// turned by the object's rotation about z; depth is the object's z. Disabling
// the component (SetEnabled(false)) or its object hides it.
//
// Plain fields are public; sprite, colour and sorting layer go through their
// operations, which check names against the project. A sprite whose file is
// missing, or an unknown sorting layer, is a DataError when set (or at Awake
// for data-set values) and when first drawn.
class SpriteRenderer final : public Component, public Drawable {
 public:
  Vec3 size{1, 1, 1};  // world width and height of the quad before scaling
  bool flipX = false, flipY = false;
  int orderInLayer = 0;

  std::string_view TypeName() const override { return "SpriteRenderer"; }
  void Fields(FieldVisitor& visitor) override;

  void SetSprite(std::string sprite);  // "" draws nothing
  const std::string& Sprite() const { return sprite_; }
  void SetColor(Color color) { color_ = color; }
  Color GetColor() const { return color_; }
  void SetSortingLayer(std::string layer);
  const std::string& SortingLayer() const { return sortingLayer_; }

  // The world-space axis-aligned box of the drawn quad (z: the object's depth).
  engine::Bounds Bounds() const;

  DrawKey Key() const override;
  void Draw(DrawContext& context) const override;

 protected:
  void OnAwake() override;
  void OnActivation(bool active) override;

 private:
  void CheckSprite() const;

  std::string sprite_;
  Color color_{};
  std::string sortingLayer_ = "Default";
  int sortingLayerIndex_ = 0;
  bool awake_ = false;
};

}  // namespace engine
