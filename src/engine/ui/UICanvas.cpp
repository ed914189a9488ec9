#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <tuple>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIButton.h"

namespace engine {

namespace {

// Where a widget sits in the drawing order, for overlaps: that of the first
// drawable on its object; later in creation order wins among equals.
using StackKey = std::tuple<int, int, float, size_t>;

StackKey KeyOf(const GameObject& object, size_t creationIndex) {
  for (const auto& component : object.Components())
    if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
      const DrawKey key = drawable->Key();
      return {key.sortingLayer, key.order, -key.depth, creationIndex};
    }
  return {0, 0, -object.transform().Position().z, creationIndex};
}

}  // namespace

void UICanvas::Fields(FieldVisitor& visitor) { visitor.Field("sortingLayer", sortingLayer); }

void UICanvas::Awake() {
  const float unitsPerPixel = 2.0f / ReferenceSize().y;
  transform().SetLocalScale({unitsPerPixel, unitsPerPixel, 1});
}

void UICanvas::OnActivation(bool active) {
  RenderSystem& render = world().Render();
  if (active) {
    const int layer = render.SortingLayerIndex(sortingLayer, *this);
    overlayId_ = render.SetOverlay(layer, [this](int width, int height) { return View(width, height); });
  } else {
    render.RemoveOverlay(overlayId_);
    overlayId_ = 0;
    pressed_ = nullptr;
  }
}

Vec3 UICanvas::ReferenceSize() const {
  const ProjectSettings& s = world().Settings();
  return {s.referenceWidth, s.referenceHeight, 0};
}

float UICanvas::ScreenScale(int screenWidth, int screenHeight) const {
  const Vec3 reference = ReferenceSize();
  return std::min(float(screenWidth) / reference.x, float(screenHeight) / reference.y);
}

Vec3 UICanvas::Size(int screenWidth, int screenHeight) const {
  const float scale = ScreenScale(screenWidth, screenHeight);
  return {float(screenWidth) / scale, float(screenHeight) / scale, 0};
}

Vec3 UICanvas::Size() const {
  const Input& input = world().GetInput();
  return Size(input.ScreenWidth(), input.ScreenHeight());
}

CameraView UICanvas::View(int screenWidth, int screenHeight) const {
  // Screen pixels per canvas world unit: per reference pixel, over the canvas's own scale.
  const float unitsPerPixel = 2.0f / ReferenceSize().y;
  const float pixelsPerUnit = ScreenScale(screenWidth, screenHeight) / unitsPerPixel;
  return {transform().Position(), float(screenHeight) / (2 * pixelsPerUnit), screenWidth, screenHeight};
}

Vec3 UICanvas::ScreenToWorld(Vec3 screen) const {
  const Input& input = world().GetInput();
  return View(input.ScreenWidth(), input.ScreenHeight()).ScreenToWorld(screen);
}

Vec3 UICanvas::WorldToScreen(Vec3 world) const {
  const Input& input = this->world().GetInput();
  return View(input.ScreenWidth(), input.ScreenHeight()).WorldToScreen(world);
}

UIButton* UICanvas::WidgetAt(Vec3 screen) const {
  Vec3 point = ScreenToWorld(screen);
  point.z = 0;
  UIButton* best = nullptr;
  StackKey bestKey{};
  const std::vector<GameObject*> objects = world().AllObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject& object = *objects[i];
    if (!object.ActiveInHierarchy()) continue;
    UIButton* widget = object.GetComponent<UIButton>();
    if (!widget || !widget->IsEnabled()) continue;
    const bool hit = std::any_of(object.Components().begin(), object.Components().end(), [&](const auto& c) {
      const auto* box = dynamic_cast<const BoxCollider*>(c.get());
      return box && box->IsActiveAndEnabled() && box->ContainsPoint(point);
    });
    if (!hit) continue;
    const StackKey key = KeyOf(object, i);
    if (!best || key > bestKey) best = widget, bestKey = key;
  }
  return best;
}

void UICanvas::Update() {
  const Input& input = world().GetInput();
  if (input.GetPointerDown()) {
    if (UIButton* previous = pressed_.Get()) previous->SetPressed(false);
    pressed_ = WidgetAt(input.PointerPosition());
    if (UIButton* widget = pressed_.Get()) widget->SetPressed(true);
  }
  if (!input.GetPointerUp()) return;
  UIButton* widget = pressed_.Get();
  pressed_ = nullptr;
  if (!widget) return;
  widget->SetPressed(false);
  if (WidgetAt(input.PointerPosition()) == widget) widget->Click();
}

void UICanvas::AddChild(Transform& child) { child.SetParent(&transform(), false); }

UICanvas* UICanvas::Find(const Component& component) {
  if (UICanvas* canvas = component.gameObject().GetComponentInParent<UICanvas>()) return canvas;
  return component.world().FindObjectOfType<UICanvas>();
}

}  // namespace engine
