#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

void Behaviour::Invoke(std::string name, float seconds, std::function<void()> call) {
  world().Invoke(*this, std::move(name), seconds, std::move(call));
}
void Behaviour::CancelInvoke(const std::string& name) { world().CancelInvoke(*this, &name); }
void Behaviour::CancelInvoke() { world().CancelInvoke(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return world().IsInvoking(*this, name); }

}  // namespace engine
