#include "engine/platform/SdlInputSource.h"

#include <SDL.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Vec3.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {

struct ControllerDeleter {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// Who holds the primary pointer down: only the holder lets it go.
enum class Holder { None, Mouse, Finger, Centre };

// The keys and buttons that press the pointer at the centre of the screen.
enum CentreButton : unsigned { kSpace = 1u << 0, kUp = 1u << 1, kPadA = 1u << 2 };

// Left stick travel (of SDL's 32767) past which it steps the menu focus, and
// below which it has come back to rest; the gap keeps a stick held near the
// edge from stepping again and again.
constexpr int kStickStep = 16000;
constexpr int kStickRest = 8000;

// The menu step of a keyboard key, if it has one (y up).
bool KeyStep(SDL_Keycode key, int& dx, int& dy) {
  dx = dy = 0;
  switch (key) {
    case SDLK_LEFT: case SDLK_a: dx = -1; break;
    case SDLK_RIGHT: case SDLK_d: dx = 1; break;
    case SDLK_w: dy = 1; break;  // not Up: Up is always the pointer (the app's one touch)
    case SDLK_DOWN: case SDLK_s: dy = -1; break;
    default: return false;
  }
  return true;
}

}  // namespace

struct SdlInputSource::Impl {
  explicit Impl(Window& w) : window(w) {}

  Window& window;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerDeleter>> controllers;
  Holder holder = Holder::None;
  SDL_FingerID finger = 0;
  unsigned centreButtons = 0;
  bool keyboardFocus = true, minimised = false;
  Vec3 lastPosition{};
  int stickX = 0, stickY = 0;  // the direction the left stick last stepped, until it rests

  Vec3 FromWindow(int x, int y) const {
    const float px = float(x) * window.PixelsPerPointX(), py = float(y) * window.PixelsPerPointY();
    return {px, float(window.OutputHeight()) - py, 0};
  }
  Vec3 FromFinger(float x, float y) const {  // SDL gives fingers normalised to 0..1
    return {x * float(window.OutputWidth()), (1.0f - y) * float(window.OutputHeight()), 0};
  }
  Vec3 Centre() const { return {float(window.OutputWidth()) * 0.5f, float(window.OutputHeight()) * 0.5f, 0}; }

  void Press(Input& input, Holder by, Vec3 at) {
    if (holder != Holder::None) return;
    holder = by;
    lastPosition = at;
    input.PointerPress(at);
  }
  void Release(Input& input, Holder by, Vec3 at) {
    if (holder != by) return;
    holder = Holder::None;
    lastPosition = at;
    input.PointerRelease(at);
  }
  void CentreDown(Input& input, unsigned button) {
    centreButtons |= button;
    Press(input, Holder::Centre, Centre());
  }
  void CentreUp(Input& input, unsigned button) {
    centreButtons &= ~button;
    if (centreButtons == 0) Release(input, Holder::Centre, Centre());
  }
  // Once a frame, after the events: a window that loses and regains focus
  // within one frame (as windows do while they are being mapped) has not gone
  // to the background.
  void UpdateFocus(Input& input) {
    bool focused = keyboardFocus && !minimised;
    if (!focused && holder != Holder::None) {
      holder = Holder::None;
      centreButtons = 0;
      input.PointerRelease(lastPosition);
    }
    input.SetFocus(focused);
  }

  void OnWindowEvent(const SDL_WindowEvent& e) {
    if (e.windowID != window.Id()) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: keyboardFocus = false; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: keyboardFocus = true; break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
      default: break;
    }
  }

  void OnKey(Input& input, const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Keycode key = e.keysym.sym;
    if (down && e.repeat) return;
    if (down && (key == SDLK_F11 || (key == SDLK_RETURN && (e.keysym.mod & KMOD_ALT)))) {
      window.ToggleFullscreen();
      return;
    }
    int dx = 0, dy = 0;
    if (down && KeyStep(key, dx, dy)) input.NavigatePress(dx, dy);
    if (key == SDLK_SPACE) down ? CentreDown(input, kSpace) : CentreUp(input, kSpace);
    else if (key == SDLK_UP) down ? CentreDown(input, kUp) : CentreUp(input, kUp);
    else if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) input.SubmitPress();
    else if (down && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) input.BackPress();
  }

  // One axis of the left stick: a step when it leaves the rest zone or swings
  // over to the other side, none while it stays out.
  void OnStick(Input& input, int& stepped, int value, int dx, int dy) {
    const int side = value > kStickStep ? 1 : value < -kStickStep ? -1 : 0;
    if (side != 0 && side != stepped) {
      stepped = side;
      input.NavigatePress(dx * side, dy * side);
    } else if (value > -kStickRest && value < kStickRest) {
      stepped = 0;
    }
  }

  void OnPadAxis(Input& input, const SDL_ControllerAxisEvent& e) {
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) OnStick(input, stickX, e.value, 1, 0);
    else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) OnStick(input, stickY, e.value, 0, -1);  // SDL's y points down
  }

  void OnPadButton(Input& input, const SDL_ControllerButtonEvent& e) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    // A presses the focused widget when there is one, else the pointer at the centre.
    if (e.button == SDL_CONTROLLER_BUTTON_A && down && input.WidgetFocused()) input.SubmitPress();
    else if (e.button == SDL_CONTROLLER_BUTTON_A) down ? CentreDown(input, kPadA) : CentreUp(input, kPadA);
    else if (e.button == SDL_CONTROLLER_BUTTON_B && down) input.BackPress();
    else if (!down) return;
    else if (e.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) input.NavigatePress(-1, 0);
    else if (e.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) input.NavigatePress(1, 0);
    else if (e.button == SDL_CONTROLLER_BUTTON_DPAD_UP) input.NavigatePress(0, 1);
    else if (e.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) input.NavigatePress(0, -1);
  }

  void OnPadAdded(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;  // not a gamepad SDL knows how to map
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    controllers[id].reset(c);
  }
};

SdlInputSource::SdlInputSource(Window& window) : impl_(std::make_unique<Impl>(window)) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL input: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
  impl_->controllers.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void SdlInputSource::Poll(Input& input, std::uint64_t) {
  Impl& m = *impl_;
  input.SetScreen(m.window.OutputWidth(), m.window.OutputHeight(), m.window.Dpi());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
#ifndef __EMSCRIPTEN__
        quitRequested_ = true;  // a page is never quit: the player closes its tab, which the store survives
#endif
        break;
      case SDL_WINDOWEVENT: m.OnWindowEvent(e.window); break;
      case SDL_APP_WILLENTERBACKGROUND: m.minimised = true; break;
      case SDL_APP_DIDENTERFOREGROUND: m.minimised = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: m.OnKey(input, e.key); break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as mouse events; the finger events handle them.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          m.Press(input, Holder::Mouse, m.FromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          m.Release(input, Holder::Mouse, m.FromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (m.holder == Holder::None || m.holder == Holder::Mouse)) {
          m.lastPosition = m.FromWindow(e.motion.x, e.motion.y);
          input.PointerMove(m.lastPosition);
        }
        break;
      case SDL_FINGERDOWN:
        if (m.holder == Holder::None) {
          m.finger = e.tfinger.fingerId;
          m.Press(input, Holder::Finger, m.FromFinger(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (m.holder == Holder::Finger && e.tfinger.fingerId == m.finger) {
          m.lastPosition = m.FromFinger(e.tfinger.x, e.tfinger.y);
          input.PointerMove(m.lastPosition);
        }
        break;
      case SDL_FINGERUP:
        if (m.holder == Holder::Finger && e.tfinger.fingerId == m.finger)
          m.Release(input, Holder::Finger, m.FromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_CONTROLLERDEVICEADDED: m.OnPadAdded(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: m.controllers.erase(SDL_JoystickID(e.cdevice.which)); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: m.OnPadButton(input, e.cbutton); break;
      case SDL_CONTROLLERAXISMOTION: m.OnPadAxis(input, e.caxis); break;
      default: break;
    }
  }
  m.UpdateFocus(input);
}

}  // namespace engine
