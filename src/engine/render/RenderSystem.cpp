#include "engine/render/RenderSystem.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : world_(world) {}
RenderSystem::~RenderSystem() = default;
void RenderSystem::Draw(RenderBackend&) {}

}  // namespace engine
