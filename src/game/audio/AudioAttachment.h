#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class AudioManager;
class GameManager;

// Plays one sound when its object starts in a level: `audioClip` (a clip name)
// on the AudioSource of the `audioSource` object, or on the main sound source
// when that is empty. It stays silent within the first half second of an
// attempt (objects placed with the level make no noise at its start) and in
// scenes without a level controller.
class AudioAttachment : public Base {
 public:
  static constexpr float kQuietStartDuration = 0.5f;  // seconds after the attempt's start

  engine::ObjectRef audioSource;
  std::string audioClip;

  std::string_view TypeName() const override { return "AudioAttachment"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // A clip that is not a clip name is bad data, found when the object is created.
  void Awake() override;
  void Start() override;

 private:
  void PlaySound();

  engine::Ref<AudioManager> audioManager;
  engine::Ref<GameManager> gameManager;
};

}  // namespace game
