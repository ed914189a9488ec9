/*
 * Shows a sign in the chosen language and fades it when the hero comes near. Start resolves its
 * references first, because the choice of picture and the tutorials test both depend on them.
 */
#include "game/objects/TutorialManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Contact.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Parameters.h"
#include "game/data/LanguageManager.h"

namespace game {

void TutorialManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("spriteES", spriteES);
  visitor.Field("spriteEN", spriteEN);
}

void TutorialManager::Start() {
  InitReferences();
  InitLanguage();
  if (!parameters->GetTutorials()) world().Destroy(gameObject());
}

void TutorialManager::InitReferences() {
  // Required, unlike the language manager, because Start and Reset use it without a null check.
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  languageManager = FindWithTag<LanguageManager>("LanguageManager");
  spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer) FailData("the sign has no SpriteRenderer");
  if (spriteEN.empty() || spriteES.empty()) FailData("spriteEN and spriteES must both name a picture");
  animator = gameObject().GetComponent<engine::Animator>();
}

void TutorialManager::InitLanguage() {
  const std::string id = languageManager ? languageManager->GetLanguageId() : std::string();
  if (id == LanguageManager::kEnglish) spriteRenderer->SetSprite(spriteEN);
  else if (id == LanguageManager::kSpanish) spriteRenderer->SetSprite(spriteES);
}

void TutorialManager::OnTriggerEnter(const engine::Contact& contact) {
  // The trigger is not switched off here, so entering again plays the fade again.
  if (contact.otherTag == "Player") SetAnimation("TutorialFade");
}

void TutorialManager::SetAnimation(const std::string& animation) {
  if (animator) animator->Play(animation);
}

void TutorialManager::Reset() {
  // The switch is read afresh at each reset, so turning tutorials off during play keeps a faded
  // sign from being shown again.
  if (parameters->GetTutorials()) SetAnimation("TutorialShow");
}

void TutorialManager::SetPause(bool pause) {
  if (animator) animator->SetSpeed(pause ? 0.0f : 1.0f);
}

}  // namespace game
