#pragma once
#include <cstdint>

#include "engine/core/Vec3.h"

namespace engine {

// The input state components read during a frame: the primary pointer (left
// mouse button or first finger), the back key, the screen, and the
// application's focus. Positions are in pixels with y measured from the bottom.
// Input sources feed it through the Press/Release/... calls before the frame.
class Input {
 public:
  bool GetPointerDown() const { return pointerDown_; }  // went down this frame
  bool GetPointerUp() const { return pointerUp_; }      // went up this frame
  bool GetPointer() const { return pointerHeld_; }      // is down now
  Vec3 PointerPosition() const { return pointerPosition_; }
  bool GetBackDown() const { return backDown_; }        // back key pressed this frame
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
  void SetScreen(int width, int height, float dpi);
  void SetFocus(bool focused);

 private:
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  Vec3 pointerPosition_{};
  bool backDown_ = false;
  int screenWidth_ = 1280, screenHeight_ = 720;
  float dpi_ = 96;
  bool focusLost_ = false, focusGained_ = false, hasFocus_ = true;
};

}  // namespace engine
