#pragma once
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A circle of `radius` centred at `center`. Scaled by the larger of the
// object's x and y scale.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  std::string_view TypeName() const override { return "SphereCollider"; }
  void Fields(FieldVisitor& visitor) override;

 protected:
  ShapeFields Shape() const override { return {true, center, {radius, 0, 0}}; }
};

}  // namespace engine
