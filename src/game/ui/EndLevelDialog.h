#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class AudioManager;
class GameManager;
class Parameters;
class PlatformManager;

// The end-of-level dialog, made by the level controller at completion. It
// shows the score and the time bonus, counts the bonus into the level's score
// a tenth of what is left per frame (at least a point), then lights the
// earned stars one every `starDelay` seconds, then stops the gameplay
// recording and offers the share button where the device can record. The
// next-level button (tag "NextLevel") is not interactable while the next
// level is still locked. Timing is real time: it runs while the level is
// paused. Its buttons run the actions the dialog's data wires.
class EndLevelDialog : public Base {
 public:
  static constexpr const char* kStarOn = "ui/StarOn";
  static constexpr const char* kCompleteSound = "LevelComplete";
  static constexpr int kLastLevel = 50;
  static constexpr float kCountUpShare = 0.1f;  // of the remaining bonus counted in per frame

  // --- scene data ---
  engine::ObjectRef scoreCounterGO, timeCounterGO;
  engine::ObjectRef star1GO, star2GO, star3GO;
  engine::ObjectRef shareButton;
  engine::ObjectRef audioSource;  // the object with the dialog's own AudioSource
  float starDelay = 0.2f;         // seconds between star steps

  std::string_view TypeName() const override { return "EndLevelDialog"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void InitReferences();
  void InitStates();
  void InitShareButton();
  void EnableShareButton();
  void UpdateValues();
  void UpdateStars();
  // Every star lit, as the best result shows them: for getting the dialog's
  // pictures ready before it opens (RenderSystem::PreparePrefab).
  void LightAllStars();
  // Whether level `levelId` is still locked on the current difficulty.
  bool LevelLocked(int levelId) const;

  bool RecordingStopped() const { return recordingStopped; }

 private:
  void SetShareInteractable(bool interactable);

  engine::Ref<GameManager> gameManager;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<Parameters> parameters;
  engine::Ref<engine::TextLabel> scoreCounter, timeCounter;
  engine::Ref<engine::SpriteRenderer> star1, star2, star3;
  bool star1Done = false, star2Done = false, star3Done = false;
  bool recordingStopped = false;
  float time = 0;
  float nextStarTime = 0;
};

}  // namespace game
