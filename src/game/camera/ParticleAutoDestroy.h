#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Removes a particle effect's object once the effect has played out: with
// `autoDestroy` set and a ParticleSystem on the object, the object is destroyed
// (duration + start lifetime) seconds after it starts. Otherwise it stays.
class ParticleAutoDestroy : public engine::Behaviour {
 public:
  bool autoDestroy = false;  // scene data

  std::string_view TypeName() const override { return "ParticleAutoDestroy"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
};

}  // namespace game
