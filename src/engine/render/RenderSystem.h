#pragma once

namespace engine {

class RenderBackend;
class World;

// Gathers a world's cameras, sprites and labels and draws them in order.
class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem();
  void Draw(RenderBackend& backend);

 private:
  World& world_;
};

}  // namespace engine
