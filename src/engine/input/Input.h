#pragma once
#include <cstdint>

#include "engine/core/Vec3.h"

namespace engine {

// The input state components read during a frame: the primary pointer (left
// mouse button or first finger), the back key, menu navigation (a direction
// step and a submit press, for moving between and pressing widgets without a
// pointer), the screen, and the application's focus. Positions are in pixels with y measured from the bottom.
// Input sources feed it through the Press/Release/... calls before the frame.
class Input {
 public:
  bool GetPointerDown() const { return pointerDown_; }  // went down this frame
  bool GetPointerUp() const { return pointerUp_; }      // went up this frame
  bool GetPointer() const { return pointerHeld_; }      // is down now
  Vec3 PointerPosition() const { return pointerPosition_; }
  bool GetBackDown() const { return backDown_; }        // back key pressed this frame
  // A navigation step this frame: true with its direction (each -1, 0 or 1;
  // y up), false with (0, 0) when there was none.
  bool NavigateDown(int& dx, int& dy) const {
    dx = navigateX_, dy = navigateY_;
    return navigateX_ != 0 || navigateY_ != 0;
  }
  bool GetSubmitDown() const { return submitDown_; }    // submit pressed this frame
  // Whether an interface widget holds the keyboard focus (the canvas says so),
  // so sources can send a gamepad's A to it instead of the pointer.
  bool WidgetFocused() const { return widgetFocused_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  float Dpi() const { return dpi_; }
  bool FocusLost() const { return focusLost_; }         // went to the background this frame
  bool FocusGained() const { return focusGained_; }     // came back this frame
  bool HasFocus() const { return hasFocus_; }

  // --- for input sources ---
  void BeginFrame();  // clears this-frame edges
  void PointerPress(Vec3 position);
  void PointerRelease(Vec3 position);
  void PointerMove(Vec3 position) { pointerPosition_ = position; }
  void BackPress() { backDown_ = true; }
  void NavigatePress(int dx, int dy);  // the last step of a frame wins
  void SubmitPress() { submitDown_ = true; }
  void SetWidgetFocused(bool focused) { widgetFocused_ = focused; }
  void SetScreen(int width, int height, float dpi);
  void SetFocus(bool focused);

 private:
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  Vec3 pointerPosition_{};
  bool backDown_ = false;
  int navigateX_ = 0, navigateY_ = 0;
  bool submitDown_ = false, widgetFocused_ = false;
  int screenWidth_ = 1280, screenHeight_ = 720;
  float dpi_ = 96;
  bool focusLost_ = false, focusGained_ = false, hasFocus_ = true;
};

}  // namespace engine
