#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Parameters;
class PlayerManager;

// The dark of a dark level (the run-wide `dark` switch), which goes where the
// hero goes: its child "Light" is the light helmet's picture (a small circle of
// sight around the hero and the lamp's cone ahead), centred on the hero and
// turned the way the hero faces, and its children "CoverLeft", "CoverRight",
// "CoverTop" and "CoverBottom" fill the rest of the view with solid dark. On
// other levels nothing of it shows.
class DarkFrame : public Base {
 public:
  // --- scene data ---
  float lightSize = 32;   // world units across the light's square picture
  float coverSize = 60;   // how far the solid dark reaches beyond it, past any view

  std::string_view TypeName() const override { return "DarkFrame"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  void InitReferences();
  void InitVisibility();
  // Puts the light on the hero now.
  void FollowHero();

 private:
  engine::Ref<Parameters> parameters;
  engine::Ref<PlayerManager> hero;
  engine::Ref<engine::SpriteRenderer> light, coverLeft, coverRight, coverTop, coverBottom;
  bool shown = false;
};

}  // namespace game
