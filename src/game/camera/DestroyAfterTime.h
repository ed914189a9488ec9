#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Destroys its object `destroyTime` seconds after it starts, in the first frame
// at or past that moment (0: in its first frame).
class DestroyAfterTime : public engine::Behaviour {
 public:
  float destroyTime = 0;  // scene data, seconds
  float time = 0;         // wall clock now
  float startTime = 0;    // wall clock at start

  std::string_view TypeName() const override { return "DestroyAfterTime"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
};

}  // namespace game
