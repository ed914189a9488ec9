#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"

namespace game {

// Keeps its object (the root of its tree) across scene loads when
// `dontDestroyOnLoad` is set: it sits on the long-lived managers, which then
// live for the whole run.
//
// The mark is set at Awake, not at Start: a scene switch requested before this
// component's first Start (a splash that moves on at once, LoadSceneNow from
// another component's Start) would otherwise remove the managers with the
// first scene.
class DontDestroyOnLoad : public engine::Behaviour {
 public:
  bool dontDestroyOnLoad = false;

  std::string_view TypeName() const override { return "DontDestroyOnLoad"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
};

}  // namespace game
