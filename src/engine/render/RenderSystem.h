#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/CameraView.h"

namespace engine {

class Camera;
class Component;
class DrawContext;
class Drawable;
class GameObject;
class PrefabRef;
class RenderBackend;
class Transform;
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
  // drawing is on, then the overlay's drawables (SetOverlay). Without a camera
  // only the overlay is drawn on the cleared frame. Does not present.
  // A DataError from a drawable (a missing sprite) leaves through here.
  void Draw(RenderBackend& backend);

  // --- getting ready, while a scene starts, what it shows later ---
  // Makes what the drawables of `root` and of its descendants, active or not,
  // may show (Drawable::Prepare) at the size they would be drawn now, through
  // the main camera or the overlay as Draw would, and keeps it until
  // ReleasePrepared (RenderBackend::PrepareSprite): a pause dialog. Without a
  // renderer it does nothing.
  void Prepare(const GameObject& root);
  // The same for a template not made yet (a dialog that opens at the end): it
  // is made awake but never started in a world of its own that nothing else
  // sees, and dropped. There it is put under a stand-in for `under` (its world
  // pose and scale) keeping its own local pose, as an interface canvas adopts
  // its dialogs. `shown`, when given, then changes it to what it shows later
  // (a star lit) and it is prepared again. Nothing of it stays in this world.
  void PreparePrefab(const PrefabRef& prefab, const Transform* under = nullptr,
                     const std::function<void(GameObject& made)>& shown = {});
  void ReleasePrepared();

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

  // Interface drawing (a UI canvas): drawables on the sorting layers from
  // `firstSortingLayer` on are drawn after everything else, through the view
  // that `view` gives for the output's size in pixels, instead of through the
  // main camera; they are drawn even when there is no camera. One overlay at a
  // time: setting one replaces the last. The id removes it (a stale id does
  // nothing).
  using OverlayView = std::function<CameraView(int width, int height)>;
  int SetOverlay(int firstSortingLayer, OverlayView view);
  void RemoveOverlay(int id);
  bool HasOverlay() const { return overlay_.id != 0; }

 private:
  struct DebugDrawer {
    int id;
    std::function<void(DrawContext&)> draw;
  };

  struct Overlay {
    int id = 0;  // 0: none
    int firstSortingLayer = 0;
    OverlayView view;
  };

  World& world_;
  Overlay overlay_;
  int nextOverlayId_ = 1;
  std::vector<Drawable*> drawables_;  // registration order; not owned
  std::vector<Camera*> cameras_;      // activation order; not owned
  std::vector<DebugDrawer> debugDrawers_;
  int nextDebugDrawerId_ = 1;
  bool debugDraw_ = false;
};

}  // namespace engine
