/*
 * Maps screen pixels to canvas units, finds the widget under a point, and turns pointer,
 * navigation and submit input into presses, clicks and keyboard focus. Sizes and conversions all
 * start from ScreenScale, and the overlay registered on activation uses the same View as hit
 * testing, so drawing and touches agree. Update drives the input in a fixed order: drop a stale
 * focus, press or navigate, focus automatically, release, submit, report the focus. The pressed
 * and focused widgets are kept as references and fetched anew before use, since a click may remove
 * them.
 */
#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"

namespace engine {

namespace {

// Where a widget sits in the drawing order, for overlaps: that of the first
// drawable on its object; later in creation order wins among equals.
using StackKey = std::tuple<int, int, float, size_t>;

// How much a step prefers widgets in line with the focus over nearer ones off
// to the side: sideways distance counts this many times the forward distance.
constexpr float kSidewaysWeight = 2.0f;

StackKey KeyOf(const GameObject& object, size_t creationIndex) {
  for (const auto& component : object.Components())
    if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
      const DrawKey key = drawable->Key();
      // Tuples compare from left to right and the greatest key is on top. Depth is negated so that
      // a smaller depth wins.
      return {key.sortingLayer, key.order, -key.depth, creationIndex};
    }
  return {0, 0, -object.transform().Position().z, creationIndex};
}

}  // namespace

void UICanvas::Fields(FieldVisitor& visitor) {
  visitor.Field("sortingLayer", sortingLayer);
  visitor.Field("keyboardNavigation", keyboardNavigation);
  visitor.Field("focusOnOpen", focusOnOpen);
  visitor.Field("focusSprite", focusSprite);
  visitor.Field("focusSpriteSquare", focusSpriteSquare);
  visitor.Field("focusMargin", focusMargin);
}

void UICanvas::SetKeyboardNavigation(bool on) {
  keyboardNavigation = on;
  // Switching navigation off also removes the focus, as no key could move it any more; switching
  // it on arms the automatic focus again.
  if (!on) Focus(nullptr);
  else autoFocus_ = focusOnOpen;
}

void UICanvas::Awake() {
  // Makes the reference height two world units: at 1080 reference pixels, one pixel is 2 / 1080 of
  // a unit. View relies on the same factor.
  const float unitsPerPixel = 2.0f / ReferenceSize().y;
  transform().SetLocalScale({unitsPerPixel, unitsPerPixel, 1});
}

void UICanvas::OnActivation(bool active) {
  RenderSystem& render = world().Render();
  if (active) {
    autoFocus_ = focusOnOpen;
    const int layer = render.SortingLayerIndex(sortingLayer, *this);
    // The callback holds this canvas, so the overlay has to be removed on deactivation, using the
    // id kept here.
    overlayId_ = render.SetOverlay(layer, [this](int width, int height) { return View(width, height); });
  } else {
    render.RemoveOverlay(overlayId_);
    overlayId_ = 0;
    pressed_ = nullptr;
    Focus(nullptr);
    // Update makes this report at its end; without another Update the last one would stand.
    world().GetInput().SetWidgetFocused(false);
  }
}

Vec3 UICanvas::ReferenceSize() const {
  const ProjectSettings& s = world().Settings();
  return {s.referenceWidth, s.referenceHeight, 0};
}

bool UICanvas::IsTall() const {
  const Input& input = world().GetInput();
  return IsTall(input.ScreenWidth(), input.ScreenHeight());
}

Vec3 UICanvas::LayoutSize(int screenWidth, int screenHeight) const {
  const Vec3 reference = ReferenceSize();
  // A tall screen swaps the sides: a 1920 by 1080 reference is laid out as 1080 by 1920.
  return IsTall(screenWidth, screenHeight) ? Vec3{reference.y, reference.x, 0} : reference;
}

float UICanvas::ScreenScale(int screenWidth, int screenHeight) const {
  const Vec3 layout = LayoutSize(screenWidth, screenHeight);
  // The smaller ratio lets the whole layout fit. A 2400 by 1080 screen with a 1920 by 1080 layout
  // gives min(1.25, 1) = 1.
  return std::min(float(screenWidth) / layout.x, float(screenHeight) / layout.y);
}

Vec3 UICanvas::Size(int screenWidth, int screenHeight) const {
  const float scale = ScreenScale(screenWidth, screenHeight);
  // One side equals the layout's and the other is at least as long, so the canvas fills the window
  // without bars: the 2400 by 1080 screen above gives a canvas of 2400 by 1080.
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
  // The second value is half the view's height in world units. With a reference height and a
  // screen height of 1080 and a scale of 1, pixelsPerUnit is 540 and the half height 1.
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
  // Boxes are tested in the plane z = 0, whatever depth the conversion gave.
  point.z = 0;
  UIButton* best = nullptr;
  StackKey bestKey{};
  const std::vector<GameObject*> objects = world().AllObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject& object = *objects[i];
    if (!object.ActiveInHierarchy()) continue;
    UIButton* widget = object.GetComponent<UIButton>();
    // Interactable is not asked here, so a disabled button still takes the touch instead of
    // letting it through to a widget below.
    if (!widget || !widget->IsEnabled()) continue;
    const bool hit = std::any_of(object.Components().begin(), object.Components().end(), [&](const auto& c) {
      const auto* box = dynamic_cast<const BoxCollider*>(c.get());
      return box && box->IsActiveAndEnabled() && box->ContainsPoint(point);
    });
    if (!hit) continue;
    const StackKey key = KeyOf(object, i);
    // The creation index differs for every object, so two keys are never equal.
    if (!best || key > bestKey) best = widget, bestKey = key;
  }
  return best;
}

// Tells whether the keyboard may focus a widget and gives the screen point that stands for it, the
// centre of its first enabled box. The last test asks WidgetAt, so a widget covered at that point
// by another one, such as a dialog's, is refused.
bool UICanvas::FocusPoint(UIButton& widget, Vec3& screen) const {
  GameObject& object = widget.gameObject();
  if (!object.ActiveInHierarchy() || !widget.IsEnabled() || !widget.Interactable()) return false;
  for (const auto& component : object.Components()) {
    const auto* box = dynamic_cast<const BoxCollider*>(component.get());
    if (!box || !box->IsActiveAndEnabled()) continue;
    screen = WorldToScreen(object.transform().TransformPoint(box->center));
    screen.z = 0;
    return WidgetAt(screen) == &widget;
  }
  return false;
}

void UICanvas::Focus(UIButton* widget) {
  UIButton* previous = focused_.Get();
  // Returning early also keeps the ring from being dressed again for the same widget.
  if (previous == widget) return;
  if (previous) previous->SetFocused(false);
  focused_ = widget;
  if (widget) widget->SetFocused(true);
  ShowFocusRing(widget);
}

void UICanvas::SetPreferredFocus(UIButton* widget) { preferredFocus_ = widget; }

void UICanvas::ShowFocusRing(UIButton* widget) {
  GameObject* ring = focusRing_.Get();
  if (!widget) {
    if (ring) ring->SetActive(false);
    return;
  }
  const BoxCollider* box = widget->gameObject().GetComponent<BoxCollider>();
  if (focusSprite.empty() || !box) return;
  // One ring is made at the first need and then moved from widget to widget. If it has been
  // destroyed in the meantime, Get gives null and a new one is made.
  if (!ring) {
    ring = &world().CreateObject("FocusRing");
    ring->SetLayer(gameObject().Layer());
    ring->AddComponent<SpriteRenderer>();
    focusRing_ = ring;
  }
  DressFocusRing(*ring, *widget, *box);
  ring->SetActive(true);
}

void UICanvas::DressFocusRing(GameObject& ring, const UIButton& widget, const BoxCollider& box) const {
  // A child of the widget, so it follows the widget's anchor and focus scale.
  ring.transform().SetParent(&widget.gameObject().transform(), false);
  ring.transform().SetLocalPosition({box.center.x, box.center.y, 0});
  // Size comes from the sprite alone; the ring still inherits the widget's own scale.
  ring.transform().SetLocalScale({1, 1, 1});
  const Vec3 size = box.size;
  // Sides differing by less than a fifth of the longer one count as square: 100 by 85 does, 100 by
  // 70 does not.
  const bool square = std::abs(size.x - size.y) < 0.2f * std::max(size.x, size.y);
  SpriteRenderer& sprite = *ring.GetComponent<SpriteRenderer>();
  sprite.SetSprite(square && !focusSpriteSquare.empty() ? focusSpriteSquare : focusSprite);
  // The margin is added on both sides: a box 100 wide with a margin of 10 gets a ring 120 wide.
  sprite.size = {size.x + 2 * focusMargin, size.y + 2 * focusMargin, 1};
  sprite.SetSortingLayer(sortingLayer);
  const SpriteRenderer* face = widget.gameObject().GetComponent<SpriteRenderer>();
  sprite.orderInLayer = face ? face->orderInLayer - 1 : 0;  // behind the widget: a ring around it
}

void UICanvas::AddFocusRings(GameObject& root) const {
  if (focusSprite.empty()) return;
  for (UIButton* widget : root.GetComponentsInChildren<UIButton>(true)) {
    const BoxCollider* box = widget->gameObject().GetComponent<BoxCollider>();
    if (!box) continue;
    // These rings are not kept in focusRing_, so Focus neither moves nor hides them.
    GameObject& ring = widget->world().CreateObject("FocusRing");
    ring.AddComponent<SpriteRenderer>();
    DressFocusRing(ring, *widget, *box);
  }
}

// Moves the focus one step in the direction (dx, dy) by scoring each focusable widget, lowest
// best. Without a current focus the direction is ignored, which is why Update can pass (0, 0) to
// pick a first widget.
void UICanvas::Navigate(int dx, int dy) {
  const Input& input = world().GetInput();
  Vec3 from{float(input.ScreenWidth()) * 0.5f, float(input.ScreenHeight()) * 0.5f, 0};
  UIButton* current = focused_.Get();
  if (current && !FocusPoint(*current, from)) current = nullptr;
  UIButton* best = nullptr;
  float bestScore = 0;
  for (GameObject* object : world().AllObjects()) {
    UIButton* widget = object->GetComponent<UIButton>();
    Vec3 at;
    if (!widget || widget == current || !FocusPoint(*widget, at)) continue;
    const float x = at.x - from.x, y = at.y - from.y;
    float score = 0;
    if (!current) {
      score = x * x + y * y;  // the first step: nearest the centre
    } else {
      // The dot product measures how far ahead the widget lies, the cross product how far aside.
      // For a step of (1, 0), a widget at (100, 40) scores 100 + 2 * 40 = 180 and loses to one at
      // (150, 0) with 150.
      const float forward = x * float(dx) + y * float(dy);
      const float sideways = std::abs(x * float(dy) - y * float(dx));
      if (forward <= 0.5f) continue;  // pixels: not ahead of the focus
      score = forward + kSidewaysWeight * sideways;
    }
    if (!best || score < bestScore) best = widget, bestScore = score;
  }
  // With nothing ahead, a valid focus stays where it is.
  if (best) Focus(best);
  else if (!current) Focus(nullptr);
}

void UICanvas::Press(UIButton* widget) {
  if (UIButton* previous = pressed_.Get()) previous->SetPressed(false);
  pressed_ = widget;
  if (widget) widget->SetPressed(true);
}

void UICanvas::Release(Vec3 screen) {
  UIButton* widget = pressed_.Get();
  // Forgotten before Click runs, so a press started by a listener is not wiped afterwards.
  pressed_ = nullptr;
  if (!widget) return;
  widget->SetPressed(false);
  // Sliding off the widget before letting go cancels the click, and so does another widget
  // covering that point.
  if (WidgetAt(screen) == widget) widget->Click();
}

void UICanvas::Update() {
  Input& input = world().GetInput();
  Vec3 focusPoint;
  // A widget disabled, hidden or covered since the last update loses the focus first, so the steps
  // below start from a valid one.
  if (UIButton* focused = focused_.Get(); focused && !FocusPoint(*focused, focusPoint)) Focus(nullptr);
  if (input.GetPointerDown()) {
    // Touching the screen ends the automatic focus until it is armed again, for instance by
    // OnActivation.
    autoFocus_ = false;
    Focus(nullptr);
    Press(WidgetAt(input.PointerPosition()));
  } else if (int dx = 0, dy = 0; keyboardNavigation && input.NavigateDown(dx, dy) && !input.GetPointer()) {
    Navigate(dx, dy);
  }
  // Tried on every update while nothing is focused, so it also succeeds later, when a widget
  // becomes reachable. The preferred widget goes first, then the one nearest the centre.
  if (keyboardNavigation && autoFocus_ && !focused_.Get() && !input.GetPointer()) {
    UIButton* preferred = preferredFocus_.Get();
    if (Vec3 at; preferred && FocusPoint(*preferred, at)) Focus(preferred);
    else Navigate(0, 0);
  }
  // Handled after the press, so a pointer that goes down and up within one update still clicks.
  if (input.GetPointerUp()) Release(input.PointerPosition());
  // Submit goes through the same press and release as a touch at the widget's centre.
  UIButton* focused = focused_.Get();
  // The focus is fetched and tested again because the release above may have run listeners. A held
  // pointer blocks submit, which would otherwise replace the widget being pressed.
  if (focused && input.GetSubmitDown() && !input.GetPointer() && FocusPoint(*focused, focusPoint)) {
    Press(focused);
    Release(focusPoint);
  }
  // Reported last, since the clicks above may have changed the focus.
  input.SetWidgetFocused(focused_.Get() != nullptr);
}

void UICanvas::AddChild(Transform& child) { child.SetParent(&transform(), false); }

UICanvas* UICanvas::Find(const Component& component) {
  if (UICanvas* canvas = component.gameObject().GetComponentInParent<UICanvas>()) return canvas;
  return component.world().FindObjectOfType<UICanvas>();
}

UICanvas* UICanvas::Find(const Component& component, Found& found) {
  // Adding 1 keeps the stamp from matching a zero in `found` while the counter is still at 0. A
  // cached canvas is reused until the world's structure count changes.
  const std::uint64_t structure = component.world().StructureChanges() + 1;
  if (found.structure == structure) return found.canvas;
  if (UICanvas* canvas = component.gameObject().GetComponentInParent<UICanvas>()) {
    found = {canvas, structure};
    return canvas;
  }
  // The scene's first active canvas follows every object's activity: not remembered.
  return component.world().FindObjectOfType<UICanvas>();
}

}  // namespace engine
