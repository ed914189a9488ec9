// Hits, invulnerability, the two-phase death with its counters and
// achievements, the reset to the start, pauses and the recording requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeroLevel.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"

using namespace herotest;

namespace {

const std::string kFirstHardDeath = "ReportAchievement " + game::PlatformManager::GameId(0);
const std::string kThousandHardDeaths = "ReportAchievement " + game::PlatformManager::GameId(13);

// A saw's harmful trigger across the running path at x.
void AddSaw(HeroLevel& level, float x) {
  engine::GameObject& saw = level.world.CreateObject("Saw");
  saw.tag = "Saw";
  saw.SetLayer(level.world.Settings().LayerIndex("Hazard"));
  auto& box = saw.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {0.4f, 2, 1};
  saw.transform().SetPosition({x, 5});
}

int Count(const std::vector<std::string>& requests, const std::string& request) {
  return int(std::count(requests.begin(), requests.end(), request));
}

// Runs until the hero dies; the frame it died in.
std::uint64_t RunToDeath(HeroLevel& level) {
  EXPECT_TRUE(level.RunUntil([&] { return level.StateNow() == State::die; }, 240)) << "the hero never died";
  return level.Frame();
}

}  // namespace

struct HitCase {
  const char* difficulty;
  int lifes;             // at the start
  int lifesAfterTwoSaws; // two saws 0.2 s apart count once
  bool diesAtFirstSaw;
};

class PlayerHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(PlayerHits, ASawCostsOneLifeAndTheNextTwoSecondsAreSafe) {
  const HitCase c = GetParam();
  HeroLevel level(c.difficulty);
  AddSaw(level, 10);
  AddSaw(level, 14);
  level.StartRunning();
  EXPECT_EQ(level.hero->GetLifes(), c.lifes);
  EXPECT_EQ(level.hero->PinkBowRenderer()->IsEnabled(), c.lifes == 3);  // the bow on the easy difficulty only
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 15 || level.StateNow() == State::die; }, 120));
  if (c.diesAtFirstSaw) {
    EXPECT_EQ(level.StateNow(), State::die);
    EXPECT_EQ(level.hero->GetLifes(), 0);
    return;
  }
  EXPECT_EQ(level.hero->GetLifes(), c.lifesAfterTwoSaws);
  EXPECT_EQ(level.hero->playerHarm, game::Base::OnOff::off);
  EXPECT_GT(level.hero->HitParticles()->ParticleCount(), 0);
  // The blink: the picture and the bow toggle together every 0.2 s.
  bool shown = level.hero->SpriteRendererOfHero()->IsEnabled();
  int toggles = 0;
  for (int i = 0; i < 90; ++i) {
    level.Frames(1);
    const bool now = level.hero->SpriteRendererOfHero()->IsEnabled();
    EXPECT_EQ(level.hero->PinkBowRenderer()->IsEnabled(), now);
    toggles += now != shown;
    shown = now;
  }
  EXPECT_GE(toggles, 6);
  ASSERT_TRUE(level.RunUntil([&] { return level.hero->playerHarm == game::Base::OnOff::on; }, 60));
  EXPECT_TRUE(level.hero->SpriteRendererOfHero()->IsEnabled());
  EXPECT_TRUE(level.hero->MainCollider().IsEnabled());
  level.hero->Hit(1, false);
  EXPECT_EQ(level.hero->GetLifes(), c.lifesAfterTwoSaws - 1);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PlayerHits,
                         ::testing::Values(HitCase{"milky", 3, 2, false}, HitCase{"crunchy", 1, 0, true}));

TEST(PlayerLife, ADeathLastsTwoSecondsCountsAndPutsTheHeroBackAtItsStart) {
  HeroLevel level("crunchy");
  AddSaw(level, 10);
  level.Start();
  level.Frames(1);
  EXPECT_EQ(Count(level.platform->Requests(), "StartRecording"), 1);  // the first played frame starts the recording
  const engine::Vec3 start = level.hero->startPosition;
  const std::uint64_t died = RunToDeath(level);
  EXPECT_FALSE(level.hero->GetBoxCollider().IsEnabled());
  EXPECT_FALSE(level.hero->GetSphereCollider().IsEnabled());
  EXPECT_TRUE(level.hero->DieParticles()->IsPlaying());
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, 0.0f);
  EXPECT_EQ(level.store.Get("DEATHSTOTAL"), "1");
  EXPECT_EQ(level.store.Get("DEATHSACTUAL"), "1");
  EXPECT_EQ(level.store.Get("DEATHSHARD"), "1");
  EXPECT_EQ(Count(level.platform->Requests(), kFirstHardDeath), 1);

  level.Frames(30);
  EXPECT_TRUE(level.hero->cameraZoomed);
  EXPECT_EQ(level.hero->SpriteAnimator()->CurrentState(), "NubboExplosion");
  ASSERT_TRUE(level.RunUntil([&] { return Count(level.platform->Requests(), "StopRecording") == 1; }, 60));
  EXPECT_NEAR(double(level.Frame() - died), 60, 2);  // one second of explosion
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::die; }, 90));
  EXPECT_NEAR(double(level.Frame() - died), 120, 2);  // and one of waiting
  EXPECT_EQ(level.StateNow(), State::appear);
  EXPECT_EQ(level.Position(), start);
  EXPECT_TRUE(level.hero->justAppear);
  EXPECT_EQ(level.hero->GetLifes(), 1);
  EXPECT_TRUE(level.hero->GetSphereCollider().IsEnabled());
  EXPECT_FALSE(level.hero->GetBoxCollider().IsEnabled());
  level.Frames(2);
  EXPECT_EQ(level.StateNow(), State::fall);
  EXPECT_EQ(Count(level.platform->Requests(), "StartRecording"), 2);  // a new attempt, a new recording

  RunToDeath(level);  // the same saw again
  EXPECT_EQ(level.store.Get("DEATHSTOTAL"), "2");
  EXPECT_EQ(level.store.Get("DEATHSHARD"), "2");
  EXPECT_EQ(Count(level.platform->Requests(), kFirstHardDeath), 1);  // only the first hard death
}

TEST(PlayerLife, TheThousandthHardDeathReportsItsAchievementAndEasyDeathsAreNotHard) {
  {
    HeroLevel level("crunchy");
    level.store.Set("DEATHSHARD", "999");
    level.Start();
    level.hero->Hit(1, false);
    EXPECT_EQ(level.store.Get("DEATHSHARD"), "1000");
    EXPECT_EQ(Count(level.platform->Requests(), kThousandHardDeaths), 1);
    EXPECT_EQ(Count(level.platform->Requests(), kFirstHardDeath), 0);
  }
  HeroLevel easy("milky");
  easy.Start();
  easy.hero->Hit(3, true);
  EXPECT_EQ(easy.StateNow(), State::die);
  EXPECT_EQ(easy.store.Get("DEATHSTOTAL"), "1");
  EXPECT_EQ(easy.store.Get("DEATHSHARD"), "0");
  EXPECT_EQ(Count(easy.platform->Requests(), kFirstHardDeath), 0);
}

TEST(PlayerLife, APauseDuringTheDeathMovesItsDeadline) {
  HeroLevel level("crunchy");
  AddSaw(level, 10);
  level.Start();
  const std::uint64_t died = RunToDeath(level);
  level.Frames(30);
  level.gameManager->SetPause(true, true, false);
  EXPECT_TRUE(level.hero->fixedPaused);
  EXPECT_TRUE(level.hero->Body().IsKinematic());
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, 0.0f);
  EXPECT_FLOAT_EQ(level.hero->SpriteAnimator()->Speed(), 0.0f);
  level.Frames(180);  // three seconds of pause: no phase ends
  EXPECT_EQ(level.StateNow(), State::die);
  EXPECT_EQ(Count(level.platform->Requests(), "StopRecording"), 0);
  level.gameManager->SetPause(false, true, false);
  EXPECT_FALSE(level.hero->fixedPaused);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::die; }, 200));
  EXPECT_NEAR(double(level.Frame() - died), 120 + 180, 2);  // two seconds of play after the death
}

TEST(PlayerLife, APauseOfNoLengthClearsEveryDeadline) {
  HeroLevel level("milky");
  level.StartRunning();
  level.hero->Hit(1, false);
  ASSERT_TRUE(level.hero->harmEndTime.Armed());
  level.gameManager->SetPause(true, false, false);
  level.gameManager->SetPause(false, false, false);
  EXPECT_FALSE(level.hero->harmEndTime.Armed());
  EXPECT_FALSE(level.hero->harmSpriteEnd.Armed());
  level.Frames(200);
  EXPECT_EQ(level.hero->playerHarm, game::Base::OnOff::off);  // until the next reset
}

TEST(PlayerLife, PauseKeepsTheVelocityAsideAndGivesItBack) {
  HeroLevel level;
  level.StartRunning();
  level.Tap();
  level.Frames(5);
  const engine::Vec3 before = level.Velocity();
  level.gameManager->SetPause(true, true, false);
  EXPECT_EQ(level.Velocity(), engine::Vec3{});
  const engine::Vec3 frozen = level.Position();
  level.Frames(30);
  EXPECT_EQ(level.Position(), frozen);
  level.gameManager->SetPause(false, true, false);
  EXPECT_EQ(level.Velocity(), before);
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, game::PlayerManager::gravityJump);
  EXPECT_EQ(level.StateNow(), State::jump);
}

TEST(PlayerLife, GodModeOnlyLogsHitsThatAreNotForced) {
  HeroLevel level("crunchy");
  level.parameters->godMode = true;
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  level.StartRunning();
  level.hero->Hit(1, false);
  engine::Log::SetSink(previous);
  EXPECT_EQ(level.StateNow(), State::run);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "=> PLAYER HIT! 1"), lines.end());
  level.gameManager->SetReset();  // the restart button: forced
  EXPECT_EQ(level.StateNow(), State::die);
}

TEST(PlayerLife, DebugLinesNameTheStateAndTheContact) {
  HeroLevel level("milky");
  level.parameters->debugPlayer = true;
  level.parameters->debugPlayerCollisions = true;
  AddSaw(level, 8);
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  level.StartRunning();
  level.Frames(20);
  engine::Log::SetSink(previous);
  for (const char* line : {"=> Player state changed to fall", "=> Player state changed to run",
                           "=> Collision enter with Saw"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST(PlayerLife, ARepeatWhileBlinkingBringsBackTheBowAndTheHelmet) {
  HeroLevel level("milky");
  level.parameters->dark = true;
  level.StartRunning();
  ASSERT_TRUE(level.hero->PinkBowRenderer()->IsEnabled());
  ASSERT_TRUE(level.hero->LightHelmetRenderer()->IsEnabled());
  level.hero->Hit(1, false);
  level.Frames(1);
  ASSERT_FALSE(level.hero->PinkBowRenderer()->IsEnabled());  // the blink starts hidden
  ASSERT_FALSE(level.hero->LightHelmetRenderer()->IsEnabled());
  level.gameManager->Reset();  // what the end-of-level dialog's repeat does
  level.Frames(2);
  EXPECT_TRUE(level.hero->SpriteRendererOfHero()->IsEnabled());
  EXPECT_TRUE(level.hero->PinkBowRenderer()->IsEnabled());
  EXPECT_TRUE(level.hero->LightHelmetRenderer()->IsEnabled());
  level.Frames(60);  // and no blink is left running
  EXPECT_TRUE(level.hero->PinkBowRenderer()->IsEnabled());
}

TEST(PlayerLife, AFallBelowTheMapsBottomEdgeKills) {
  HeroLevel level("milky");
  level.PlaceHero({-6, 6});  // off the map's left edge: nothing below
  level.Start();
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::die; }, 180)) << "still falling at y "
                                                                                    << level.Position().y;
  EXPECT_LT(level.Position().y, 0.0f);
  EXPECT_GT(level.Position().y, -1.5f);  // as soon as it is out of the map
  EXPECT_EQ(level.hero->GetLifes(), 0);  // all lives at once, as in lava
}

// A death counter damaged while the game runs (the start-up pass has already
// mended the store) counts from nothing and the game goes on.
TEST(PlayerLife, ADamagedDeathCounterDoesNotStopTheGame) {
  HeroLevel level;
  level.StartRunning();
  level.store.Set("DEATHSTOTAL", "1x");
  level.store.Set("DEATHSHARD", "12,");
  level.hero->Hit(1, false);
  ASSERT_EQ(level.StateNow(), State::die);
  EXPECT_EQ(level.store.Get("DEATHSTOTAL"), "1");
  EXPECT_EQ(level.store.Get("DEATHSHARD"), "1");
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run; }, 300));  // the level goes on
}

namespace {

// The top and the landing of a held jump, paused for `pauseFrames` frames five
// frames after the take-off (0: not paused).
std::pair<float, float> HeldJumpWithPause(int pauseFrames) {
  HeroLevel level;
  level.StartRunning();
  level.Frames(5);
  level.Down(0);
  level.Frames(5);
  if (pauseFrames > 0) {
    level.gameManager->SetPause(true, true, false);
    level.Frames(pauseFrames);
    level.gameManager->SetPause(false, true, false);
  }
  level.Up(20);
  float top = 0;
  for (int i = 0; i < 120 && (i < 3 || level.StateNow() != State::run); ++i) {
    level.Frames(1);
    top = std::max(top, level.Position().y);
  }
  return {top, level.Position().x};
}

}  // namespace

// A pause in the middle of a held jump keeps the boost of the frame before it:
// the jump goes on as if there had been none.
TEST(PlayerLife, APauseInAHeldJumpChangesNothing) {
  const auto plain = HeldJumpWithPause(0);
  const auto paused = HeldJumpWithPause(600);
  EXPECT_FLOAT_EQ(paused.first, plain.first);
  EXPECT_FLOAT_EQ(paused.second, plain.second);
}

namespace {

// Where the hero is and what he does on each of the first `frames` frames of
// play from the level's start, with a pause begun at frame `pauseAt`
// (none when negative; it lasts five frames: any length does what a long one
// does); the paused frames are left out.
std::vector<std::string> RunWithPause(int pauseAt, int frames) {
  HeroLevel level;
  level.Start();
  std::vector<std::string> run;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == pauseAt) {
      level.gameManager->SetPause(true, true, false);
      level.Frames(5);
      level.gameManager->SetPause(false, true, false);
    }
    level.Frames(1);
    const engine::Vec3 p = level.Position();
    run.push_back(std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::string(game::Base::Name(level.StateNow())));
  }
  return run;
}

}  // namespace

// The hero lands after appearing, runs and falls into the pit at x 30: a pause
// begun on any of those frames, landing and leaving the ground included, gives
// back the run as it was.
TEST(PlayerLife, APauseOnAnyFrameGivesBackTheSameRun) {
  const int frames = 120;  // to the far wall of the pit
  const std::vector<std::string> plain = RunWithPause(-1, frames);
  ASSERT_EQ(plain.back().substr(plain.back().rfind(' ') + 1), "stop") << "the hero did not reach the pit's far wall";
  for (int pauseAt = 1; pauseAt < frames - 1; ++pauseAt) {
    const std::vector<std::string> paused = RunWithPause(pauseAt, frames);
    const auto differs = std::mismatch(plain.begin(), plain.end(), paused.begin());
    EXPECT_TRUE(differs.first == plain.end())
        << "paused at frame " << pauseAt << ", from frame " << (differs.first - plain.begin()) << ": " << *differs.first
        << " unpaused, " << *differs.second << " paused";
  }
}
