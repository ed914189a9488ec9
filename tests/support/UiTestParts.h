#pragma once
// Pieces the interface toolkit's tests share: a project with a "UI" layer and
// a widget listener that counts clicks.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/ui/UIClickListener.h"

namespace testsupport {

struct ClickCounter final : engine::Behaviour, engine::UIClickListener {
  int clicks = 0;
  std::string_view TypeName() const override { return "ClickCounter"; }
  void OnClick() override { ++clicks; }
};

inline engine::ProjectSettings UiSettings() {
  engine::ProjectSettings s;
  s.layers = {"Default", "UI"};
  s.sortingLayers = {"Default", "UI"};
  return s;
}

}  // namespace testsupport
