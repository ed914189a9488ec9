#pragma once
// How far the hero jumps on the test level's flat ground while it runs at
// 20 u/s: the figures a level is designed against.
#include <algorithm>

#include "HeroLevel.h"

namespace herotest {

struct JumpFigures {
  float height = 0;    // highest point above the take-off, units
  float distance = 0;  // across, from take-off to landing, units
  float airTime = 0;   // from take-off to landing, seconds
  bool landed = false;
};

struct JumpMove {
  double holdSeconds = 1.0 / 60.0;  // a tap is a touch of one 60 Hz frame
  bool rollAtTop = false;           // a second tap once the hero stops rising
  bool rollAtOnce = false;          // a second tap two frames after the take-off
};

// Plays one jump at the given frame length and follows it to the landing.
inline JumpFigures MeasureJump(JumpMove move, double frameSeconds = 1.0 / 60.0) {
  HeroLevel level("crunchy", 1, frameSeconds);
  level.Start();
  const auto frames = [&](double seconds) { return int(seconds / frameSeconds + 0.5); };
  if (!level.RunUntil([&] { return level.StateNow() == State::run; }, frames(4))) return {};
  level.Frames(frames(5.0 / 60.0));
  const engine::Vec3 start = level.Position();
  level.PressFor(move.holdSeconds);
  level.Frames(1);
  if (level.StateNow() != State::jump) return {};
  const float takeOff = level.world.time.time;
  JumpFigures figures;
  float top = start.y;
  bool rolled = !move.rollAtTop && !move.rollAtOnce;
  for (int i = 0; i < frames(4) && level.StateNow() != State::run; ++i) {
    const bool due = move.rollAtOnce ? i + 1 >= frames(2.0 / 60.0) : level.Velocity().y <= 0;
    if (!rolled && due && !level.controls->TouchDown()) {
      level.Tap();
      rolled = true;
    }
    level.Frames(1);
    top = std::max(top, level.Position().y);
  }
  figures.landed = level.StateNow() == State::run;
  figures.height = top - start.y;
  figures.distance = level.Position().x - start.x;
  figures.airTime = level.world.time.time - takeOff;
  return figures;
}

}  // namespace herotest
