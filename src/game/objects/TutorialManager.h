#pragma once
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LanguageManager;
class Parameters;

// A sign that explains a move, tag "Tutorial". It exists only while the
// player's tutorials switch is on: with tutorials off it removes itself when it
// starts (the level controller then skips it). It shows the picture of the
// chosen language ("EN": spriteEN, "ES": spriteES; no language, or another, keeps
// the picture it was placed with) and fades out ("TutorialFade") when an object
// tagged "Player" enters its trigger; a level reset shows it again
// ("TutorialShow"). Without a "LanguageManager" in the scene no language is chosen.
class TutorialManager : public LevelObject {
 public:
  std::string spriteES;  // scene data: the Spanish picture ("family/name")
  std::string spriteEN;  // scene data: the English picture

  std::string_view TypeName() const override { return "TutorialManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // InitReferences, InitLanguage, then the sign goes away when tutorials are off.
  void Start() override;
  void OnTriggerEnter(const engine::Contact& contact) override;

  void Reset() override;
  // Animator speed 0 (true) or 1 (false).
  void SetPause(bool pause) override;

 private:
  void InitReferences();
  void InitLanguage();
  void SetAnimation(const std::string& animation);

  engine::Ref<Parameters> parameters;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Animator> animator;
};

}  // namespace game
