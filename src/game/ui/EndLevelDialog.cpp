/*
 * Plays the end-of-level sequence on a dialog that Awake puts on the canvas. Start finds the
 * managers and parts, sets the buttons and texts and starts the sound. Update then moves through
 * three stages, one step at a time: the time bonus drains into the GameManager's own score, the
 * stars are gone through, and the recording stops so that sharing can be offered.
 */
#include "game/ui/EndLevelDialog.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ProgressList.h"

namespace game {

namespace {
// Gives null both for an unwired object and for one without the component, so callers need a
// single test.
template <class T>
T* ComponentOf(const engine::ObjectRef& object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void EndLevelDialog::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("scoreCounterGO", scoreCounterGO);
  visitor.Field("timeCounterGO", timeCounterGO);
  visitor.Field("star1GO", star1GO);
  visitor.Field("star2GO", star2GO);
  visitor.Field("star3GO", star3GO);
  visitor.Field("shareButton", shareButton);
  visitor.Field("audioSource", audioSource);
  visitor.Field("starDelay", starDelay);
}

void EndLevelDialog::Awake() {
  // Made at the world's origin: the dialog is built in reference pixels, so it
  // goes on the canvas before it is first drawn.
  if (!gameObject().GetComponentInParent<engine::UICanvas>())
    if (engine::UICanvas* canvas = engine::UICanvas::Find(*this)) canvas->AddChild(transform());
}

void EndLevelDialog::Start() {
  // Must come first, since the later steps use these references without testing them.
  InitReferences();
  InitStates();
  InitShareButton();
  UpdateValues();
  audioManager->PauseMusic();
  audioManager->PlaySound(kCompleteSound, ComponentOf<engine::AudioSource>(audioSource), false);
}

void EndLevelDialog::InitReferences() {
  gameManager = &RequireWithTag<GameManager>("GameManager", "GameManager");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  scoreCounter = ComponentOf<engine::TextLabel>(scoreCounterGO);
  timeCounter = ComponentOf<engine::TextLabel>(timeCounterGO);
  star1 = ComponentOf<engine::SpriteRenderer>(star1GO);
  star2 = ComponentOf<engine::SpriteRenderer>(star2GO);
  star3 = ComponentOf<engine::SpriteRenderer>(star3GO);
  // UpdateValues and UpdateStars rely on these checks. The share button and audio source have
  // none, so a dialog can do without them.
  if (!scoreCounter || !timeCounter) FailData("scoreCounterGO and timeCounterGO need TextLabels");
  if (!star1 || !star2 || !star3) FailData("star1GO, star2GO and star3GO need SpriteRenderers");
}

void EndLevelDialog::InitStates() {
  const int levelId = parameters->GetLevelId();
  // The last level has no next one to look up, so its button is left as it is.
  if (levelId >= kLastLevel || !LevelLocked(levelId + 1)) return;
  if (engine::GameObject* next = world().FindWithTag("NextLevel"))
    if (auto* button = next->GetComponent<engine::UIButton>()) button->SetInteractable(false);
}

void EndLevelDialog::SetShareInteractable(bool interactable) {
  if (auto* button = ComponentOf<engine::UIButton>(shareButton)) button->SetInteractable(interactable);
}

void EndLevelDialog::InitShareButton() { SetShareInteractable(false); }

void EndLevelDialog::EnableShareButton() {
  if (platformManager->CanShareRecording()) SetShareInteractable(true);
}

void EndLevelDialog::UpdateValues() {
  scoreCounter->SetText(FormatScore(gameManager->score));
  // Shows timeBonusDisplay, which Update leaves alone, so the time text holds still while
  // timeBonus drains.
  timeCounter->SetText(FormatScore(gameManager->timeBonusDisplay));
}

void EndLevelDialog::Update() {
  time = float(world().time.realtimeSinceStartup);
  GameManager& level = *gameManager;
  if (level.timeBonus > 0) {
    // Rounding up keeps the step at one or more, so the bonus runs out instead of shrinking
    // forever. A bonus of 95 gives a step of 10 and leaves 85; a bonus of 5 gives a step of 1.
    const float step = std::ceil(level.timeBonus * kCountUpShare);
    level.score += step;
    level.timeBonus -= step;
    UpdateValues();
    return;
  }
  // nextStarTime starts at 0, so the first star does not wait. With a delay of 0.2 and a start at
  // 10.0, the stars step at 10.0, 10.2 and 10.4, and the recording stops at about 10.6.
  if (time < nextStarTime) return;
  if (!star3Done) {
    UpdateStars();
    nextStarTime = time + starDelay;
  } else if (!recordingStopped) {
    platformManager->StopRecording();
    EnableShareButton();
    recordingStopped = true;
  }
}

// Each call handles one star and marks it done whether or not it was earned. With one star earned,
// the other two steps change no picture but still take their time, and star3Done lets Update move
// on.
void EndLevelDialog::UpdateStars() {
  const int stars = gameManager->starScore;
  if (!star1Done) {
    if (stars > 0) star1->SetSprite(kStarOn);
    star1Done = true;
  } else if (!star2Done) {
    if (stars > 1) star2->SetSprite(kStarOn);
    star2Done = true;
  } else if (!star3Done) {
    if (stars > 2) star3->SetSprite(kStarOn);
    star3Done = true;
  }
}

void EndLevelDialog::LightAllStars() {
  // Works from the scene's object references, not star1 to star3, because those stay empty until
  // Start has run.
  for (const engine::ObjectRef* star : {&star1GO, &star2GO, &star3GO})
    if (auto* sprite = ComponentOf<engine::SpriteRenderer>(*star)) sprite->SetSprite(kStarOn);
}

bool EndLevelDialog::LevelLocked(int levelId) const {
  const std::string suffix = ProgressList::DifficultySuffix(platformManager->GetValue("DIFFICULTY"));
  const int total = ProgressList::Sum(platformManager->GetValue("STAR" + suffix));
  // Level 13 uses entry 12 of the unlock list. If that entry is 30, a total of 29 stars keeps the
  // level locked and 30 opens it.
  const int threshold = ProgressList::Entry(platformManager->GetValue("UNLOCK"), levelId - 1);
  return total < threshold;
}

}  // namespace game
