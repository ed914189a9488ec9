#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Component;
class DrawContext;
class Drawable;
class RenderBackend;
class World;

// Keeps a world's cameras and drawables and draws a frame through a backend.
//
// Draw order: sorting layer (ProjectSettings::sortingLayers order), then order
// in layer, then depth (a larger z is farther and drawn first); drawables equal
// in all three are drawn in the order they registered. Components register
// while they take part (Component::OnActivation), so a re-enabled one goes
// behind its equals.
class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  ~RenderSystem();

  // Begins a frame cleared with the main camera's background colour and draws
  // every drawable through the main camera, then the debug drawers when debug
  // drawing is on. Without a camera the frame is only cleared. Does not present.
  // A DataError from a drawable (a missing sprite) leaves through here.
  void Draw(RenderBackend& backend);

  // --- for components, from OnActivation ---
  void Add(Drawable& drawable);
  void Remove(Drawable& drawable);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);

  // The first active Camera on an object tagged "MainCamera", else the first
  // active Camera (in the order they became active); nullptr when none.
  Camera* MainCamera() const;
  // The registered drawables in the order Draw draws them.
  std::vector<const Drawable*> DrawOrder() const;
  size_t DrawableCount() const { return drawables_.size(); }

  // Debug drawers draw in world space after every drawable, in the order added,
  // while debug drawing is on (off by default). The id removes the drawer.
  int AddDebugDrawer(std::function<void(DrawContext&)> drawer);
  void RemoveDebugDrawer(int id);
  void SetDebugDraw(bool on) { debugDraw_ = on; }
  bool IsDebugDrawOn() const { return debugDraw_; }

  // The index of a sorting layer by name; a DataError naming the component and
  // its object when the project has no such layer.
  int SortingLayerIndex(const std::string& name, const Component& user) const;

 private:
  struct DebugDrawer {
    int id;
    std::function<void(DrawContext&)> draw;
  };

  World& world_;
  std::vector<Drawable*> drawables_;  // registration order; not owned
  std::vector<Camera*> cameras_;      // activation order; not owned
  std::vector<DebugDrawer> debugDrawers_;
  int nextDebugDrawerId_ = 1;
  bool debugDraw_ = false;
};

}  // namespace engine
