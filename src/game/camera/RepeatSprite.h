#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Shows an object's stretched sprite as a grid of copies instead: a block or
// backdrop scaled to any size repeats its art rather than stretching it. Done
// once, when the object is created (in a loaded scene, before anything starts).
//
// The cell is the sprite's natural size (its drawn box divided by the object's
// scale), or the drawn width / `gridX` and height / `gridY` when those are set;
// copies are scaled to the cell and spaced `margin` cells apart (1 edge to
// edge, more leaves gaps), from the object's position towards -x and -y, as
// many as fit in the drawn width and height rounded to whole units (halves to
// even). They become children of the object and show the same sprite on the
// same sorting layer; the object's own renderer is hidden.
class RepeatSprite : public engine::Behaviour {
 public:
  // --- scene data ---
  float gridX = 0;   // columns to divide the width into; 0 keeps the natural width
  float gridY = 0;   // rows to divide the height into; 0 keeps the natural height
  float margin = 1;  // spacing between neighbours in cells; above 0

  engine::Ref<engine::SpriteRenderer> sprite;  // the object's own renderer (run time)

  std::string_view TypeName() const override { return "RepeatSprite"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;

  // The drawn size rounded to whole units, halves to the even neighbour.
  static float RoundHalfEven(float value);

 private:
  void Repeat();
};

}  // namespace game
