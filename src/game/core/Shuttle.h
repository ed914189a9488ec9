#pragma once
#include "engine/core/Vec3.h"
#include "game/core/Base.h"

namespace game {

// The straight path a patrolling object (a saw blade, a bug) shuttles along:
// from where it was placed, `length` units in its start direction, and back.
// A value the object keeps; the object owns its position and its direction.
class Shuttle {
 public:
  using Direction = Base::Direction;

  // Where one frame's move takes the object, and whether it turns there.
  struct Move {
    engine::Vec3 position;
    bool turns = false;
  };

  // Two positions this close (squared distance, units²) are the same end of the path.
  static constexpr float arrivalSqrDistance = 1e-10f;

  // Lays the path from `start`, `length` units towards `direction`.
  void Lay(engine::Vec3 start, Direction direction, float length);
  // The move of `step` units from `position` while heading `direction`. The
  // sense is always measured against the end point: once the object has
  // turned at the end the test fails for good and it heads home, until it
  // turns at home again. It turns on reaching either end.
  Move Step(engine::Vec3 position, Direction direction, float step) const;
  static Direction Reversed(Direction direction);

  engine::Vec3 StartPosition() const { return startPosition; }
  engine::Vec3 EndPosition() const { return endPosition; }
  Direction StartDirection() const { return startDirection; }

 private:
  engine::Vec3 startPosition, endPosition;
  Direction startDirection = Direction::right;
};

}  // namespace game
