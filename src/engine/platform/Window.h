#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/WindowPlace.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowOptions {
  std::string title;  // the app's name (AppName::title)
  int width = 1280, height = 720;  // window size in screen points (HiDPI: fewer than pixels)
  int x = WindowPlace::kCentred, y = WindowPlace::kCentred;  // a place off every display is centred
  bool fullscreen = false;         // desktop fullscreen at start
  bool vsync = true;
  int targetFrameRate = 60;        // frames per second; 0 leaves the rate to vsync or uncapped
};

// A resizable, HiDPI-aware desktop window with its SDL renderer. Draw at the
// renderer's output size (OutputWidth/Height, real pixels). F11 and Alt+Enter
// (handled by SdlInputSource) toggle desktop fullscreen.
//
// Frame pacing: with vsync on, presenting waits for the display; when vsync is
// off (a software renderer has none, and some drivers ignore it), or the target
// rate is below the display's refresh rate, WaitForNextFrame sleeps to the
// frame's deadline, so that a frame presented right after it comes at the
// target rate (a hair faster, so a display at that rate never waits) however
// long its work took.
//
// Throws std::runtime_error when SDL cannot open a window or a renderer.
class Window {
 public:
  explicit Window(const WindowOptions& options = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  SDL_Window* Handle() const { return window_.get(); }
  SDL_Renderer* Renderer() const { return renderer_.get(); }
  std::uint32_t Id() const;  // SDL's window id, which events carry

  int OutputWidth() const;   // renderer pixels
  int OutputHeight() const;
  // Output pixels per window coordinate (mouse events come in window coordinates).
  float PixelsPerPointX() const;
  float PixelsPerPointY() const;
  // Output pixels per inch; 96 when the system does not say.
  float Dpi() const;

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  // The window's place when it is not fullscreen (while fullscreen: where it
  // will go back to).
  WindowPlace Place() const;
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

  // Vsync is off when the renderer cannot do it (software renderers).
  void SetVsync(bool on);
  bool Vsync() const { return vsync_; }
  void SetTargetFrameRate(int framesPerSecond);
  int TargetFrameRate() const { return targetFrameRate_; }
  // The display's refresh rate in Hz; 60 when unknown.
  int DisplayRefreshRate() const;

  // Call once a frame, after drawing and before presenting.
  void WaitForNextFrame();

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const;
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
  };

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  WindowPlace windowed_;  // kept while fullscreen
  bool vsync_ = false;
  int targetFrameRate_ = 60;
  std::uint64_t nextFrameDue_ = 0;  // performance-counter ticks; 0 before the first frame
  std::uint64_t lastFrameEnd_ = 0;
  double averageFrameSeconds_ = 0;  // seconds between WaitForNextFrame calls, running average
};

}  // namespace engine
