/*
 * Lays a straight axis-aligned path between two points and computes one patrol step along it. Lay
 * must run before Step, which reads the stored ends but changes nothing. The caller keeps its own
 * position and heading, and when a move reports a turn it can flip the heading with Reversed.
 */
#include "game/core/Shuttle.h"

namespace game {

void Shuttle::Lay(engine::Vec3 start, Direction direction, float length) {
  startDirection = direction;
  startPosition = endPosition = start;
  switch (direction) {
    case Direction::right: endPosition.x += length; break;
    case Direction::left: endPosition.x -= length; break;
    case Direction::up: endPosition.y += length; break;
    case Direction::down: endPosition.y -= length; break;
  }
}

Shuttle::Move Shuttle::Step(engine::Vec3 position, Direction direction, float step) const {
  bool towardsEnd = false;
  // With a path from x 0 to x 4, heading right at x 1 aims for 4. At x 4 heading left, 4 > 4 is
  // false, so the goal becomes the start.
  switch (direction) {
    case Direction::right: towardsEnd = position.x < endPosition.x; break;
    case Direction::left: towardsEnd = position.x > endPosition.x; break;
    case Direction::up: towardsEnd = position.y < endPosition.y; break;
    case Direction::down: towardsEnd = position.y > endPosition.y; break;
  }
  const engine::Vec3 goal = towardsEnd ? endPosition : startPosition;
  const engine::Vec3 next = engine::Vec3::MoveTowards(position, goal, step);
  // Only the resulting position counts, so a tiny step that stays within 0.00001 units of an end
  // also reports a turn.
  return {next, (next - startPosition).SqrLength() < arrivalSqrDistance ||
                    (next - endPosition).SqrLength() < arrivalSqrDistance};
}

Shuttle::Direction Shuttle::Reversed(Direction direction) {
  switch (direction) {
    case Direction::right: return Direction::left;
    case Direction::left: return Direction::right;
    case Direction::up: return Direction::down;
    case Direction::down: return Direction::up;
  }
  return direction;
}

}  // namespace game
