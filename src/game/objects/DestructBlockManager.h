#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioManager;

// A wall of child pieces that shatters when the rolling hero (or a boss) runs
// into it, tag "DestructBlock". Touched in any other way it is solid.
class DestructBlockManager : public LevelObject {
 public:
  engine::PrefabRef groundParticles;  // debris of one piece
  engine::ObjectRef audioSource;      // the object whose AudioSource plays "WallBreak"; none: this object's

  std::string_view TypeName() const override { return "DestructBlockManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // Collider off, every piece hidden with its debris, the sound "WallBreak".
  void Crush();
  static constexpr float heroScore = 500;  // points for crushing it
  // The hero's body hit it: a rolling hero crushes it; in any other
  // state it is solid ground or wall.
  void OnHeroCollision(PlayerManager& hero, const engine::Contact& contact) override;
  void Reset() override;
  void SetPause(bool state) override;

 private:
  void InitReferences();
  void SetColliderEnabled(bool enabled);

  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::AudioSource> source;
};

}  // namespace game
