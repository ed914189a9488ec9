#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/resources/JsonNode.h"
#include "game/core/Base.h"

namespace game {

class MenuLevelContainer;

// Dresses the level selection in the look of the world whose page is shown,
// from the "menu" member of each world's entry in `worldsFile`:
//   "menu": {"backdrop": "ui/Sky02", "background": "#rrggbb", "ink": "#rrggbb",
//            "sprites": {"ui/LevelButton": "ui/LevelButton2", ...}}
// The `backdrop` object shows the world's sky, the camera clears to its
// background colour, the `inked` labels take its ink (light on dark skies)
// and the `accented` objects its pictures in the world's accent. Each level
// button wears the accent of its own page's world. The look changes as soon as
// a page is asked for, so it never lags behind the scroll.
class MenuWorldLook : public Base {
 public:
  // --- scene data ---
  std::string worldsFile = "worlds/Worlds.json";
  engine::ObjectRef backdrop;
  std::vector<engine::ObjectRef> inked;
  std::vector<engine::ObjectRef> accented;

  std::string_view TypeName() const override { return "MenuWorldLook"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // The world whose look is on (1-4), 0 before the first.
  int ShownWorld() const { return shownWorld; }
  void Apply(int world);

 private:
  struct Accent {
    engine::ObjectRef object;
    std::string sprite;  // as the scene data gives it
  };
  const engine::JsonNode& Menu(int world);
  void DressLevelButtons();
  static void Swap(const Accent& accent, const engine::JsonNode& sprites);

  engine::Ref<MenuLevelContainer> container;
  std::vector<engine::JsonNode> menus;  // index world − 1
  std::vector<Accent> accents;
  int shownWorld = 0;
  bool buttonsDressed = false;
};

}  // namespace game
