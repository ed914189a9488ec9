#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers every game component under its class name, for scene data.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
