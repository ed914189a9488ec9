/*
 * Turns the calls of input sources into this-frame edges and lasting state. BeginFrame has to run
 * before a frame's calls, since an edge stays set until it clears it, while the held pointer, its
 * position, the screen and the focus carry over.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = backDown_ = false;
  focusLost_ = focusGained_ = false;
  navigateX_ = navigateY_ = 0;
  submitDown_ = false;
}

void Input::NavigatePress(int dx, int dy) {
  navigateX_ = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  navigateY_ = dy > 0 ? 1 : dy < 0 ? -1 : 0;
}

void Input::PointerPress(Vec3 position) {
  pointerPosition_ = position;
  // A press while already held moves the pointer but gives no second down edge.
  if (!pointerHeld_) pointerDown_ = true;
  pointerHeld_ = true;
}

void Input::PointerRelease(Vec3 position) {
  pointerPosition_ = position;
  if (pointerHeld_) pointerUp_ = true;
  pointerHeld_ = false;
}

void Input::SetScreen(int width, int height, float dpi) {
  screenWidth_ = width;
  screenHeight_ = height;
  dpi_ = dpi;
}

void Input::SetFocus(bool focused) {
  if (focused == hasFocus_) return;
  hasFocus_ = focused;
  (focused ? focusGained_ : focusLost_) = true;
}

}  // namespace engine
