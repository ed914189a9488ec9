#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WindowPlace.h"

namespace engine {
class DisplayControl;
class KeyValueStore;
}  // namespace engine

namespace game {

// The desktop player's display settings in the store: "FULLSCREEN" ("yes" or
// "no"), "WINDOW" (the window's place and size, "x,y,width,height", written
// when the game ends) and "FRAMERATE" (one of kFrameRates: frames a second
// with vsync, "vsync" for the display's own rate, "0" for no limit at all).
// Headless runs have no window and never read them.
class DisplaySettings {
 public:
  static constexpr const char* kFullscreenKey = "FULLSCREEN";
  static constexpr const char* kWindowKey = "WINDOW";
  static constexpr const char* kFrameRateKey = "FRAMERATE";
  static constexpr const char* kFrameRates[] = {"30", "60", "120", "144", "vsync", "0"};
  static constexpr int kDefaultFrameRate = 60;  // frames per second, with vsync
  static constexpr int kSmallestWindow = 200;   // points; a stored place smaller is not one

  // The stored window place, if there is a sound one.
  static std::optional<engine::WindowPlace> StoredPlace(const engine::KeyValueStore& store);
  static bool StoredFullscreen(const engine::KeyValueStore& store);
  // Keeps the window as the game ends, for the next start.
  static void Remember(engine::KeyValueStore& store, const engine::WindowPlace& place, bool fullscreen);

  // Paces the display as the stored choice says ("" or an unknown text: 60 with vsync).
  static void ApplyFrameRate(engine::DisplayControl& display, std::string_view choice);
  // The choice after `choice`, round the list (none stored counts as the default).
  static std::string NextFrameRate(std::string_view choice);
};

}  // namespace game
