#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"
#include "engine/render/CameraView.h"

namespace engine {

class BoxCollider;
class UIButton;

// The interface's space. Its children are laid out in reference pixels (the
// project's referenceWidth x referenceHeight, centred on the canvas object)
// and drawn over the scene, scaled to the window so that the whole reference
// rectangle always shows: a window of another shape adds room at the sides
// (wider) or above and below (taller), which UIAnchor uses to keep corners and
// edges in place.
//
// A screen taller than wide (a phone held upright) is tall: there the
// reference rectangle stands on its side (referenceHeight wide, referenceWidth
// high), so a layout made for it fills an upright screen at the same size a
// wide layout fills a wide one. Objects take their tall placement from
// UITallLayout.
//
// The canvas scales its own object by 2 / referenceHeight, so in world units
// the reference rectangle is 2 high; layouts that move things in world units
// (pages that scroll) see that scale. Everything on the sorting layers from
// `sortingLayer` on is drawn through the canvas (RenderSystem::SetOverlay),
// not through the game camera, wherever that camera goes.
//
// Touches: each frame (Update) the canvas looks for the widget under the
// primary pointer when it goes down and clicks it when the pointer comes up
// over the same widget. A widget (UIButton, UIToggle) is hit through an
// enabled BoxCollider on its own object, in the canvas's world space; where
// widgets overlap the one drawn on top takes the touch. One canvas per scene.
//
// Keys and gamepads (Input's navigation steps and submit): the widgets that
// can take the focus are the interactable ones a touch at their centre would
// reach (so not those whose colliders are off behind a dialog). The first step
// focuses the one nearest the screen centre, later steps the nearest one in
// the step's direction; submit presses and releases the focused widget as a
// touch on it would. Using the pointer drops the focus. The canvas tells Input
// whether a widget has the focus (Input::WidgetFocused). The focus shows as a
// ring behind the widget (`focusSprite`, or `focusSpriteSquare` for widgets
// about as wide as tall), sized to the widget's collider. With `focusOnOpen`
// the widget nearest the centre takes the focus as soon as keys may move it
// (the canvas opens, navigation is switched on, the focused widget goes), so
// Enter works at once; once the pointer is used, only keys bring it back.
class UICanvas final : public Behaviour {
 public:
  std::string sortingLayer = "UI";
  // Arrow keys and the d-pad move a focus between widgets. A level turns it
  // off while it plays, so the controls that jump never press a button.
  bool keyboardNavigation = true;
  bool focusOnOpen = false;
  std::string focusSprite;        // "" : no ring
  std::string focusSpriteSquare;  // "" : focusSprite for every widget
  float focusMargin = 12;         // reference pixels around the collider

  std::string_view TypeName() const override { return "UICanvas"; }
  void Fields(FieldVisitor& visitor) override;
  void Awake() override;
  void Update() override;

  Vec3 ReferenceSize() const;
  // The screen is taller than wide.
  static bool IsTall(int screenWidth, int screenHeight) { return screenHeight > screenWidth; }
  bool IsTall() const;
  // The rectangle that always shows: the reference size, on its side on a tall screen.
  Vec3 LayoutSize(int screenWidth, int screenHeight) const;
  // Screen pixels per reference pixel for a screen of this size.
  float ScreenScale(int screenWidth, int screenHeight) const;
  // The canvas's extent in reference pixels: the reference size, grown along
  // one axis to the screen's shape. Without sizes: the current screen's.
  Vec3 Size(int screenWidth, int screenHeight) const;
  Vec3 Size() const;
  // The view that draws the canvas on a screen of this size.
  CameraView View(int screenWidth, int screenHeight) const;
  Vec3 ScreenToWorld(Vec3 screen) const;
  Vec3 WorldToScreen(Vec3 world) const;

  // The widget a touch at this screen point (pixels, y from the bottom) hits, or nullptr.
  UIButton* WidgetAt(Vec3 screen) const;
  void SetKeyboardNavigation(bool on);
  // The widget that focusOnOpen gives the focus to while it can take it
  // (otherwise the one nearest the centre).
  void SetPreferredFocus(UIButton* widget);
  // The widget with the keyboard focus, or nullptr.
  UIButton* Focused() const { return focused_.Get(); }
  // Makes `child` a child of the canvas keeping its local placement, for
  // interface templates built in reference pixels.
  void AddChild(Transform& child);
  // Puts on every widget under `root` (in its own world) the focus ring that
  // focusing it would show: for getting the rings' pictures ready before a
  // dialog opens (RenderSystem::PreparePrefab).
  void AddFocusRings(GameObject& root) const;

  // The canvas above the component's object, else the scene's first active one.
  static UICanvas* Find(const Component& component);
  // The same for a component that asks every frame: a canvas found above it is
  // remembered in `found` until an object changes parent or gains a component.
  struct Found {
    UICanvas* canvas = nullptr;
    std::uint64_t structure = 0;  // the world's StructureChanges() + 1 when it was found
  };
  static UICanvas* Find(const Component& component, Found& found);

 protected:
  void OnActivation(bool active) override;

 private:
  // Where the widget's collider is centred on the screen, if it can take the focus.
  bool FocusPoint(UIButton& widget, Vec3& screen) const;
  void Focus(UIButton* widget);
  void ShowFocusRing(UIButton* widget);
  // Places the ring around the widget with its collider `box`.
  void DressFocusRing(GameObject& ring, const UIButton& widget, const BoxCollider& box) const;
  void Navigate(int dx, int dy);
  void Press(UIButton* widget);
  void Release(Vec3 screen);

  int overlayId_ = 0;
  Ref<UIButton> pressed_;
  Ref<UIButton> focused_;
  ObjectRef focusRing_;
  Ref<UIButton> preferredFocus_;
  bool autoFocus_ = false;  // focusOnOpen is waiting to place the focus
};

}  // namespace engine
