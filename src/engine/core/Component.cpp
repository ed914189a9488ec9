#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  UpdateParticipation();
}

void Component::UpdateParticipation() {
  bool now = awoken_ && IsActiveAndEnabled();
  if (now == participating_) return;
  participating_ = now;
  OnActivation(now);
}

}  // namespace engine
