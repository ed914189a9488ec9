#include "engine/platform/Window.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace engine {

namespace {
constexpr float kDefaultDpi = 96;
constexpr int kDefaultRefreshRate = 60;  // Hz
// Vsync counts as working while frames average at least this share of a refresh period.
constexpr double kVsyncEvidence = 0.5;
constexpr double kFrameAverageWeight = 0.1;  // of the newest frame in the running average
// Paced without vsync, frames come this much more often than the target rate,
// so that a display refreshing at that rate never waits for one.
constexpr double kPacingMargin = 0.01;
// Sleeps end this close to the deadline; a thread's wake-up may be this late.
constexpr auto kWakeUpSlack = std::chrono::nanoseconds(1000);

// A "GPU" renderer that is the CPU after all (Mesa's llvmpipe or softpipe, a
// software rasteriser): SDL's own software renderer with the engine's compositor
// draws several times faster.
bool IsEmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
      std::string_view(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  void* address = SDL_GL_GetProcAddress("glGetString");
  if (!address) return false;
  GetString getString = nullptr;
  std::memcpy(&getString, &address, sizeof getString);
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return false;
  const std::string_view gpu(reinterpret_cast<const char*>(name));
  for (std::string_view emulation : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (gpu.find(emulation) != std::string_view::npos) return true;
  return false;
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
// A remembered place still shows on a display that is there now (a second
// screen may have gone): at least this many points of the window on one.
constexpr int kVisiblePoints = 64;

bool OnSomeDisplay(const WindowPlace& place) {
  if (place.x == WindowPlace::kCentred || place.y == WindowPlace::kCentred) return true;
  const SDL_Rect window{place.x, place.y, place.width, place.height};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds, overlap;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
        overlap.w >= kVisiblePoints && overlap.h >= kVisiblePoints)
      return true;
  }
  return false;
}

}  // namespace

void Window::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Window::RendererDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }

Window::Window(const WindowOptions& options) : targetFrameRate_(options.targetFrameRate) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  windowed_ = {options.x, options.y, options.width, options.height};
  if (!OnSomeDisplay(windowed_)) windowed_.x = windowed_.y = WindowPlace::kCentred;
  const int x = windowed_.x == WindowPlace::kCentred ? int(SDL_WINDOWPOS_CENTERED) : windowed_.x;
  const int y = windowed_.y == WindowPlace::kCentred ? int(SDL_WINDOWPOS_CENTERED) : windowed_.y;
  window_.reset(SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags));
  if (!window_) {
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + error);
  }
  const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | vsyncFlag));
  // No GPU, or one emulated on the CPU: draw with SDL's software renderer,
  // straight to the window (unless the player chose a renderer).
  if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && IsEmulatedGpu(renderer_.get())) {
    renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    std::string error = SDL_GetError();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create a renderer: " + error);
  }
  // Frames are due at fixed times: a busy machine should not make them late
  // (where the system lets a game raise its priority), and a deadline is met
  // to the microsecond rather than to the kernel's default timer slack.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  SetVsync(options.vsync);
}

Window::~Window() {
  renderer_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(window_.get()); }

int Window::OutputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return w;
}

int Window::OutputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return h;
}

float Window::PixelsPerPointX() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return w > 0 ? float(OutputWidth()) / float(w) : 1.0f;
}

float Window::PixelsPerPointY() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return h > 0 ? float(OutputHeight()) / float(h) : 1.0f;
}

float Window::Dpi() const {
  float diagonal = 0, horizontal = 0, vertical = 0;
  int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0 || horizontal <= 0)
    return kDefaultDpi * PixelsPerPointX();
  // The system counts in points on HiDPI screens; the game counts pixels.
  return horizontal * PixelsPerPointX();
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == IsFullscreen()) return;
  if (fullscreen) windowed_ = Place();
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowPlace Window::Place() const {
  if (IsFullscreen()) return windowed_;
  WindowPlace place;
  SDL_GetWindowPosition(window_.get(), &place.x, &place.y);
  SDL_GetWindowSize(window_.get(), &place.width, &place.height);
  return place;
}

bool Window::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetVsync(bool on) {
  // A software renderer has no vsync; SDL would imitate it with millisecond
  // sleeps, which miss refreshes. The window paces such frames itself.
  if (on && IsSoftware(renderer_.get())) on = false;
  vsync_ = SDL_RenderSetVSync(renderer_.get(), on ? 1 : 0) == 0 && on;
  nextFrameDue_ = 0;
  averageFrameSeconds_ = 1.0 / kDefaultRefreshRate;  // trusted until measured otherwise
}

void Window::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond < 0 ? 0 : framesPerSecond;
  nextFrameDue_ = 0;
}

int Window::DisplayRefreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return kDefaultRefreshRate;
  return mode.refresh_rate;
}

void Window::WaitForNextFrame() {
#ifdef __EMSCRIPTEN__
  // In a browser the page paces frames, and nothing is drawn until the game gives it its turn.
  WebPage::YieldFrame();
  return;
#endif
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  std::uint64_t now = SDL_GetPerformanceCounter();
  // Some drivers accept vsync and never wait (virtual displays): measure
  // whether presenting really keeps to the display's rate.
  if (lastFrameEnd_ != 0) {
    double seconds = double(now - lastFrameEnd_) / double(frequency);
    averageFrameSeconds_ += (seconds - averageFrameSeconds_) * kFrameAverageWeight;
  }
  const bool vsyncWaits = vsync_ && averageFrameSeconds_ >= kVsyncEvidence / double(DisplayRefreshRate());
  const bool vsyncPaces = vsyncWaits && (targetFrameRate_ == 0 || targetFrameRate_ >= DisplayRefreshRate());
  if (targetFrameRate_ == 0 || vsyncPaces) {
    lastFrameEnd_ = now;
    nextFrameDue_ = 0;
    return;
  }
  const auto period = std::uint64_t(double(frequency) / (double(targetFrameRate_) * (1 + kPacingMargin)));
  if (nextFrameDue_ == 0 || now > nextFrameDue_ + period) {
    // First frame, or after a stall: start counting again rather than rush to catch up.
    nextFrameDue_ = now + period;
    lastFrameEnd_ = now;
    return;
  }
  if (now < nextFrameDue_) {
    // An absolute sleep to the deadline: how long the frame's work took does
    // not move the next frame.
    const auto wait = std::chrono::nanoseconds(std::int64_t(double(nextFrameDue_ - now) * 1e9 / double(frequency)));
    if (wait > kWakeUpSlack) std::this_thread::sleep_until(std::chrono::steady_clock::now() + wait - kWakeUpSlack);
    while (SDL_GetPerformanceCounter() < nextFrameDue_) {
    }
  }
  nextFrameDue_ += period;
  lastFrameEnd_ = SDL_GetPerformanceCounter();
}

}  // namespace engine
