#pragma once

namespace engine {

// Where a desktop window sits and how big it is, in screen points; kCentred
// lets the system centre it on the main display.
struct WindowPlace {
  static constexpr int kCentred = -1000000;
  int x = kCentred, y = kCentred;
  int width = 1280, height = 720;
  bool operator==(const WindowPlace&) const = default;
};

}  // namespace engine
