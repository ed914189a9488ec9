#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

// Holds a pre-built dialog (`dialog`) that a scene shows instead of a created
// one: UIManager activates and deactivates it. Hidden when it starts.
class DialogAndroidFix : public Base {
 public:
  engine::ObjectRef dialog;

  std::string_view TypeName() const override { return "DialogAndroidFix"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override { DeactivateDialog(); }

  void ActivateDialog();
  void DeactivateDialog();
};

}  // namespace game
