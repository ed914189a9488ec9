/*
 * Keeps the desktop window and frame rate choices as short texts in a key-value store and turns
 * them back into values. Remember writes the two window texts that StoredPlace and
 * StoredFullscreen read back, so their formats must change together. ApplyFrameRate and
 * NextFrameRate take the frame rate text from the caller and never touch the store. Text that does
 * not parse falls back to no place or to the default rate.
 */
#include "game/services/DisplaySettings.h"

#include <charconv>
#include <vector>

#include "engine/services/DisplayControl.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {

constexpr int kLargestWindow = 32768;  // points; beyond any display

// The decimal integers of a text joined by ",", if it is exactly that.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be used up: "12a" stops early, "99999999999" overflows, and either
    // empties the entire result.
    if (part.empty() || error != std::errc{} || end != part.data() + part.size()) return {};
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return numbers;
}

}  // namespace

std::optional<engine::WindowPlace> DisplaySettings::StoredPlace(const engine::KeyValueStore& store) {
  const std::vector<int> n = Numbers(store.Get(kWindowKey));
  if (n.size() != 4) return std::nullopt;
  const auto sensible = [](int size) { return size >= kSmallestWindow && size <= kLargestWindow; };
  // Only the size is checked; x and y may be negative.
  if (!sensible(n[2]) || !sensible(n[3])) return std::nullopt;
  return engine::WindowPlace{n[0], n[1], n[2], n[3]};
}

bool DisplaySettings::StoredFullscreen(const engine::KeyValueStore& store) { return store.Get(kFullscreenKey) == "yes"; }

void DisplaySettings::Remember(engine::KeyValueStore& store, const engine::WindowPlace& place, bool fullscreen) {
  store.Set(kWindowKey, std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.width) +
                            "," + std::to_string(place.height));
  store.Set(kFullscreenKey, fullscreen ? "yes" : "no");
}

void DisplaySettings::ApplyFrameRate(engine::DisplayControl& display, std::string_view choice) {
  int rate = kDefaultFrameRate, vsync = 1;
  if (choice == "vsync") rate = 0;
  else if (choice == "0") rate = 0, vsync = 0;
  else if (const std::vector<int> n = Numbers(choice); n.size() == 1 && n[0] > 0) rate = n[0];
  display.SetTargetFrameRate(rate);
  display.SetVsyncCount(vsync);
}

std::string DisplaySettings::NextFrameRate(std::string_view choice) {
  constexpr size_t count = std::size(kFrameRates);
  for (size_t i = 0; i < count; ++i)
    if (choice == kFrameRates[i]) return kFrameRates[(i + 1) % count];
  // Ends after one more call, since "60" is in the list; "" therefore gives "120".
  return NextFrameRate(std::to_string(kDefaultFrameRate));  // none or unknown: the default was on
}

}  // namespace game
