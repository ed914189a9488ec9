// The hero's reach on flat ground at 20 u/s, the figures levels are designed
// against: a tap, a held jump (the whole half second of boost), each with a
// roll tapped at the top of the jump, and a tap with a roll tapped at once.
// Printed as a table for the level notes.
#include <gtest/gtest.h>

#include <cstdio>

#include "HeroReach.h"

using namespace herotest;

TEST(PlayerReach, TapHeldAndWithARollAtTheTop) {
  struct Row {
    const char* what;
    JumpMove move;
    JumpFigures figures;
  };
  Row rows[] = {
      {"tap", {}, {}},
      {"held", {.holdSeconds = 0.5}, {}},
      {"tap + roll", {.rollAtTop = true}, {}},
      {"held + roll", {.holdSeconds = 0.5, .rollAtTop = true}, {}},
      {"tap + roll at once", {.rollAtOnce = true}, {}},
  };
  std::printf("| jump | height | distance | air time |\n|---|---|---|---|\n");
  for (Row& row : rows) {
    row.figures = MeasureJump(row.move);
    ASSERT_TRUE(row.figures.landed) << row.what;
    std::printf("| %s | %.2f | %.2f | %.2f s |\n", row.what, row.figures.height, row.figures.distance,
                row.figures.airTime);
  }
  const JumpFigures &tap = rows[0].figures, &held = rows[1].figures, &tapRoll = rows[2].figures,
                    &heldRoll = rows[3].figures;
  EXPECT_NEAR(tap.height, 1.3f, 0.065f);
  EXPECT_NEAR(held.height, 3.0f, 0.15f);
  EXPECT_GT(held.distance, 1.8f * tap.distance);
  // A roll adds about ten units (50 u/s for 0.2 s) and then falls slowly: the
  // hero cannot roll across fifteen units.
  EXPECT_GT(tapRoll.distance, tap.distance + 8);
  EXPECT_LT(tapRoll.distance, 15);
  EXPECT_LT(rows[4].figures.distance, tapRoll.distance);
  EXPECT_GT(heldRoll.distance, tapRoll.distance);
  EXPECT_NEAR(tapRoll.height, tap.height, 0.05f);  // a roll flies level
}
