#pragma once
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

// For pre-built screens that carry both language versions as separate
// objects: when it starts, hides the Spanish objects if the language is
// exactly "EN", and the English ones otherwise.
class LabelAndroidFix : public Base {
 public:
  std::vector<engine::ObjectRef> english;
  std::vector<engine::ObjectRef> spanish;

  std::string_view TypeName() const override { return "LabelAndroidFix"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
};

}  // namespace game
