#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class Parameters;

// On dark levels (the run-wide `dark` switch) shows the darkness sprites that
// are the direct children of its object; on other levels changes nothing.
class DarkFrame : public Base {
 public:
  std::string_view TypeName() const override { return "DarkFrame"; }
  void Start() override;

  void InitReferences();
  void InitVisibility();

 private:
  engine::Ref<Parameters> parameters;
};

}  // namespace game
