/*
 * Keeps the lists of drawables, cameras and debug drawers, and draws them through a backend once a
 * frame. Draw clears the output, sorts the drawables, and sends them through a ViewContext for the
 * main camera, then the overlay's through a second one with its own view. Prepare makes the same
 * split for one object tree but uses a PrepareContext, so the drawables' own code tells the
 * backend what to get ready. PreparePrefab does this for a prefab instantiated in a temporary
 * world. Presenting the frame is left to the caller.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

constexpr Color kNoCameraColor{0, 0, 0, 1};
constexpr const char* kMainCameraTag = "MainCamera";

// A DrawContext for one camera view over a backend.
class ViewContext final : public DrawContext {
 public:
  ViewContext(RenderBackend& backend, const CameraView& view) : backend_(backend), view_(view) {}
  void Sprite(const SpriteDraw& sprite) override { backend_.DrawSprite(view_, sprite); }
  void Picture(const SpriteDraw& sprite, std::string_view svg) override { backend_.DrawPicture(view_, sprite, svg); }
  void Prepare(const SpriteDraw& sprite, std::string_view svg) override { backend_.PreparePicture(view_, sprite, svg); }
  void Text(const TextDraw& text) override { backend_.DrawText(view_, text); }
  void Line(Vec3 from, Vec3 to, Color color) override { backend_.DrawLine(view_, from, to, color); }
  const CameraView& View() const override { return view_; }

 private:
  RenderBackend& backend_;
  CameraView view_;
};

// A DrawContext that gets ready what it is given instead of drawing it.
class PrepareContext final : public DrawContext {
 public:
  PrepareContext(RenderBackend& backend, const CameraView& view) : backend_(backend), view_(view) {}
  // Drawable::Prepare calls Draw by default, so a plain sprite draw has to end in preparation
  // here.
  void Sprite(const SpriteDraw& sprite) override { backend_.PrepareSprite(view_, sprite); }
  void Picture(const SpriteDraw& sprite, std::string_view svg) override { backend_.PreparePicture(view_, sprite, svg); }
  void Prepare(const SpriteDraw& sprite, std::string_view svg) override { backend_.PreparePicture(view_, sprite, svg); }
  void Text(const TextDraw& text) override { backend_.PrepareText(view_, text); }
  void Line(Vec3, Vec3, Color) override {}
  const CameraView& View() const override { return view_; }

 private:
  RenderBackend& backend_;
  CameraView view_;
};

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Draw(RenderBackend& backend) {
  Camera* camera = MainCamera();
  // Without a camera the output is still cleared, to opaque black, and the overlay can still be
  // drawn.
  backend.BeginFrame(camera ? camera->backgroundColor : kNoCameraColor);
  const int width = backend.OutputWidth(), height = backend.OutputHeight();
  const std::vector<const Drawable*> order = DrawOrder();
  // Sorting layers come first in the order, so the overlay's drawables are its tail.
  size_t overlayStart = order.size();
  if (overlay_.id != 0)
    while (overlayStart > 0 && order[overlayStart - 1]->Key().sortingLayer >= overlay_.firstSortingLayer) --overlayStart;
  if (camera) {
    ViewContext context(backend, camera->View(width, height));
    for (size_t i = 0; i < overlayStart; ++i) order[i]->Draw(context);
    // Debug drawings use the scene's camera and come before the overlay, which therefore lies over
    // them.
    if (debugDraw_)
      for (const DebugDrawer& d : debugDrawers_) d.draw(context);
  }
  if (overlayStart == order.size()) return;
  ViewContext overlay(backend, overlay_.view(width, height));
  for (size_t i = overlayStart; i < order.size(); ++i) order[i]->Draw(overlay);
}

void RenderSystem::Prepare(const GameObject& root) {
  RenderBackend* backend = world_.GetServices().renderer;
  if (!backend) return;
  const int width = backend->OutputWidth(), height = backend->OutputHeight();
  Camera* camera = MainCamera();
  // Either context may be missing: with no camera only overlay drawables are prepared, and with no
  // overlay all go to the scene's.
  std::optional<PrepareContext> scene, overlay;
  if (camera) scene.emplace(*backend, camera->View(width, height));
  if (overlay_.id != 0) overlay.emplace(*backend, overlay_.view(width, height));
  // Goes through the tree itself and not through drawables_, so objects that never registered with
  // this system are prepared too.
  for (const Drawable* d : root.GetComponentsInChildren<Drawable>(true)) {
    const bool onOverlay = overlay && d->Key().sortingLayer >= overlay_.firstSortingLayer;
    if (onOverlay) d->Prepare(*overlay);
    else if (scene) d->Prepare(*scene);
  }
}

void RenderSystem::PreparePrefab(const PrefabRef& prefab, const Transform* under,
                                 const std::function<void(GameObject& made)>& shown) {
  if (!world_.GetServices().renderer || prefab.Empty() || !world_.Loader()) return;
  // The template's own world: no renderer, input, sound or platform services,
  // so that making it draws, plays and sends nothing.
  VirtualClock clock;
  Services quiet;
  quiet.clock = &clock;
  quiet.resources = world_.GetServices().resources;
  quiet.store = world_.GetServices().store;
  World apart(quiet, world_.Settings(), world_.Registry());
  apart.SetSceneLoader(world_.Loader());
  GameObject& made = apart.Instantiate(prefab, Vec3{}, Quat::Identity());
  // A picture is prepared for its drawn size, so the copy hangs from an object with the world
  // position, rotation and scale of the intended parent. That object has no parent itself, so the
  // world scale can be set as its local one.
  if (under) {
    GameObject& standIn = apart.CreateObject("stand-in");
    standIn.transform().SetPosition(under->Position());
    standIn.transform().SetRotation(under->Rotation());
    standIn.transform().SetLocalScale(under->LossyScale());
    made.transform().SetParent(&standIn.transform(), false);
  }
  // This runs on the system of the real world, so the copy is prepared with that world's renderer,
  // camera and overlay.
  Prepare(made);
  if (!shown) return;
  // The callback can change the copy into another state, which the second pass then prepares as
  // well. The reference must not be kept, as the copy's world ends with this method.
  shown(made);
  Prepare(made);
}

void RenderSystem::ReleasePrepared() {
  if (RenderBackend* backend = world_.GetServices().renderer) backend->ReleasePrepared();
}

int RenderSystem::SetOverlay(int firstSortingLayer, OverlayView view) {
  // There is one overlay at a time, and a new one replaces the old under a fresh id.
  overlay_ = {nextOverlayId_++, firstSortingLayer, std::move(view)};
  return overlay_.id;
}

void RenderSystem::RemoveOverlay(int id) {
  // An id from a replaced overlay no longer matches, so a late removal by its former owner leaves
  // the current one alone.
  if (id != 0 && overlay_.id == id) overlay_ = {};
}

void RenderSystem::Add(Drawable& drawable) {
  // Adding twice keeps the first place in the list, which matters because DrawOrder breaks ties by
  // it; removing and adding again moves the drawable to the end.
  if (std::find(drawables_.begin(), drawables_.end(), &drawable) == drawables_.end()) drawables_.push_back(&drawable);
}

void RenderSystem::Remove(Drawable& drawable) { std::erase(drawables_, &drawable); }

void RenderSystem::AddCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

Camera* RenderSystem::MainCamera() const {
  // The first registered camera with the tag wins, else the first registered of all; the result is
  // null when there is none.
  for (Camera* c : cameras_)
    if (c->gameObject().tag == kMainCameraTag) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

std::vector<const Drawable*> RenderSystem::DrawOrder() const {
  struct Entry {
    DrawKey key;
    size_t registration;
    const Drawable* drawable;
  };
  std::vector<Entry> entries;
  entries.reserve(drawables_.size());
  for (size_t i = 0; i < drawables_.size(); ++i) entries.push_back({drawables_[i]->Key(), i, drawables_[i]});
  // std::sort may reorder equal elements, so the registration index settles full ties and keeps
  // the order the same from frame to frame. Within one layer and order, z 5 comes before z 1 and
  // is drawn over by it.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key.sortingLayer != b.key.sortingLayer) return a.key.sortingLayer < b.key.sortingLayer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
    return a.registration < b.registration;
  });
  std::vector<const Drawable*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.drawable);
  return out;
}

int RenderSystem::AddDebugDrawer(std::function<void(DrawContext&)> drawer) {
  int id = nextDebugDrawerId_++;
  debugDrawers_.push_back({id, std::move(drawer)});
  return id;
}

void RenderSystem::RemoveDebugDrawer(int id) {
  std::erase_if(debugDrawers_, [id](const DebugDrawer& d) { return d.id == id; });
}

// `user` serves only to name the component and its object in the error.
int RenderSystem::SortingLayerIndex(const std::string& name, const Component& user) const {
  int index = world_.Settings().SortingLayerIndex(name);
  if (index < 0)
    throw DataError(std::string(user.TypeName()) + " on \"" + user.gameObject().name + "\": unknown sorting layer \"" +
                    name + "\"");
  return index;
}

}  // namespace engine
