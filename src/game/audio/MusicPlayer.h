#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class AudioManager;
class Parameters;

// Starts the scene's music when the scene starts. In level scenes (`player`
// set) the music follows the level id; in menu scenes the scene's name.
class MusicPlayer : public Base {
 public:
  bool player = false;

  std::string_view TypeName() const override { return "MusicPlayer"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // The music of a level ("" for an id outside 1 … 50) and of a menu scene ("" for none).
  static std::string LevelMusic(int levelId);
  static std::string SceneMusic(std::string_view sceneName);

 private:
  void PlayMusic();

  engine::Ref<Parameters> parameters;
  engine::Ref<AudioManager> audioManager;
};

}  // namespace game
