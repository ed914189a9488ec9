#include "game/camera/DarkFrame.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/Parameters.h"

namespace game {

void DarkFrame::Start() {
  InitReferences();
  InitVisibility();
}

void DarkFrame::InitReferences() { parameters = &RequireWithTag<Parameters>("Parameters", "Parameters"); }

void DarkFrame::InitVisibility() {
  if (!parameters->GetDark()) return;
  for (engine::Transform* child : transform().Children())
    if (auto* renderer = child->gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(true);
}

}  // namespace game
