#pragma once
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A rectangle of `size` (x, y; z ignored) centred at `center`, turned with the object.
class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};

  std::string_view TypeName() const override { return "BoxCollider"; }
  void Fields(FieldVisitor& visitor) override;

 protected:
  ShapeFields Shape() const override { return {false, center, size}; }
};

}  // namespace engine
