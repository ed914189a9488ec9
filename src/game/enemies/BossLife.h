#pragma once
#include <functional>

#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"

namespace engine {
class Transform;
class World;
struct Contact;
}  // namespace engine

namespace game {

// The life the four bosses share (each boss class keeps its own fields and
// calls these): the death sequence of eight explosions half a second apart,
// the last at the boss's centre, after which the boss is moved out of the level
// until a reset; and the contacts every boss reacts to.
class BossLife {
 public:
  static constexpr int explosionCount = 8;
  static constexpr float explosionSpread = 2;  // units around the centre, in x and in y
  static constexpr engine::Vec3 farAway{999999, 999999, 999999};
  static constexpr float defaultExplosionDuration = 0.5f;  // seconds between explosions

  // What the boss keeps for its death sequence.
  struct Death {
    int& explosions;
    float& nextExplosionTime;
    float explosionDuration;
  };

  // One frame of the death sequence of the boss at `boss`, at wall-clock `time`.
  // An explosion is due once `time` ≥ nextExplosionTime; the eighth is at the
  // centre, calls `atLast` first (a key drop) and then moves the boss far away.
  // The counter goes on past eight, and nothing more happens. Two random draws
  // are made every frame, due or not.
  static void UpdateDie(engine::Transform& boss, const engine::PrefabRef& explodeParticles, float depth, float time,
                        const Death& death, const std::function<void()>& atLast = {});

  // Contacts every boss reacts to (on `enter`): a breakable block it runs into
  // is crushed (true when the contact was with one).
  static bool CrushDestructBlock(const engine::Contact& contact);
  // A boss-killer volume: the boss starts dying, whatever its hits.
  static bool IsBossKiller(const engine::Contact& contact);
};

}  // namespace game
