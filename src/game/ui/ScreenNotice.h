#pragma once
#include <string>
#include <string_view>

#include "game/core/Base.h"

namespace engine {
class World;
}

namespace game {

// A short line at the bottom of the screen that tells the player what just
// happened outside the game: where a picture or a clip was saved, that no
// browser could be opened. One shows at a time (a new one replaces it); it
// goes after kDuration seconds of real time, or with its scene.
class ScreenNotice : public Base {
 public:
  static constexpr float kDuration = 4;          // seconds
  static constexpr float kFontSize = 30;         // reference pixels
  static constexpr float kBottomMargin = 170;    // reference pixels: above the menus' bottom row
  static constexpr int kOrderInLayer = 2000;     // over menus and dialogs

  // Shows `text` on the scene's interface canvas (nothing without one).
  static void Show(engine::World& world, const std::string& text);

  std::string_view TypeName() const override { return "ScreenNotice"; }
  void Update() override;
  const std::string& Text() const { return text; }

 private:
  std::string text;
  double endTime = 0;
};

}  // namespace game
