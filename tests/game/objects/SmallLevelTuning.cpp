/*
 * Plays the small level headless with touches read from the TAPS environment variable and prints
 * the hero's state along the way. It checks nothing itself, so it serves for trying out a touch
 * script by hand; without TAPS the hero runs untouched.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include "ObjectLevel.h"
using namespace objecttest;
TEST(SmallLevelTuning, Trace) {
  ObjectLevel level;
  level.Load("SmallLevel");
  const char* script = std::getenv("TAPS");  // "frame:hold frame:hold"
  std::stringstream in(script ? script : "");
  std::string item;
  while (in >> item) {
    // "40:6" presses at frame 40 and releases at frame 46, since the second number is a length.
    auto colon = item.find(':');
    std::uint64_t f = std::stoull(item.substr(0, colon));
    int hold = std::stoi(item.substr(colon + 1));
    level.input.Add({f, engine::ScriptedInputSource::Kind::Down, true, {640, 360}});
    level.input.Add({f + std::uint64_t(hold), engine::ScriptedInputSource::Kind::Up, true, {640, 360}});
  }
  level.Start();
  for (int i = 0; i < 900; ++i) {
    level.Frames(1);
    auto p = level.HeroPosition();
    if (i % 4 == 0 || level.hero->playerState == State::die)
      std::printf("%llu %s (%.2f, %.2f) lifes %d score %.0f key %d candy %d paused %d\n", (unsigned long long)level.Frame(),
                  std::string(game::Base::Name(level.hero->playerState)).c_str(), p.x, p.y, level.hero->GetLifes(),
                  level.gameManager->score, level.gameManager->hasKey, level.gameManager->hasCandy, level.gameManager->GetPause());
    // A completed level pauses the game, which ends the trace before its 900 frames.
    if (level.gameManager->GetPause()) break;
  }
}
