/*
 * Turns successive looks at a running level into events, a result settled once and a sample of the
 * hero. AfterFrame finds the game manager and the hero, then LookAtLevel compares lives, score,
 * key and candy with the values kept from the previous look and stores the new ones for the next.
 * It has to run once after each world frame, because a change shows only as a difference between
 * two looks. LevelLine formats the result at the end.
 */
#include "app/LevelWatch.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"

namespace app {

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

std::string PositionText(engine::Vec3 p) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f %.0f", double(p.x), double(p.y));
  return text;
}

}  // namespace

const char* LevelWatch::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::completed: return "completed";
    case Outcome::lost: return "lost";
    case Outcome::undecided: break;
  }
  return "undecided";
}

// The frame just run, counted as scripts count them (0 is the first frame).
std::uint64_t LevelWatch::FrameIndex() const { return world_.time.frameCount - 1; }

void LevelWatch::Add(std::string kind, std::string detail) {
  events_.push_back({FrameIndex(), std::move(kind), std::move(detail)});
}

void LevelWatch::AfterFrame() {
  // Clearing comes before the early return below, so a frame without a level or hero leaves no
  // stale events behind.
  if (!keepAll_) events_.clear();
  // Each new search for a level drops the old hero, so the block below looks up the hero and its
  // body again.
  if (!level_) {
    level_ = world_.FindObjectOfType<game::GameManager>();
    hero_ = nullptr;
  }
  if (level_ && !hero_) {
    engine::GameObject* heroObject = world_.FindWithTag("Player");
    hero_ = heroObject ? heroObject->GetComponent<game::LevelHero>() : nullptr;
    heroBody_ = heroObject ? heroObject->GetComponent<engine::Rigidbody>() : nullptr;
  }
  if (!level_ || !hero_) return;
  LookAtLevel(*level_, *hero_);
}

void LevelWatch::LookAtLevel(game::GameManager& level, game::LevelHero& hero) {
  const engine::Input& input = world_.GetInput();
  if (input.GetPointerDown()) Add("touch", PositionText(input.PointerPosition()));
  if (input.GetPointerUp()) Add("release", PositionText(input.PointerPosition()));

  const int lives = hero.GetLifes();
  // The first look only sets the baseline, so the starting lives and score raise no event.
  if (!seenLevel_) {
    seenLevel_ = true;
    lives_ = lives;
    score_ = level.score;
  }
  // A fall from 3 to 1 adds 2 to livesLost and logs "1 lives left". Once the result is decided the
  // count stays fixed, though events go on.
  if (lives < lives_) {
    if (!Decided()) result_.livesLost += lives_ - lives;
    Add(lives == 0 ? "death" : "hit", std::to_string(lives) + " lives left");
  } else if (lives > lives_) {
    Add("reset", std::to_string(lives) + " lives");
  }
  lives_ = lives;

  // The end-of-level dialog counts the bonus into the score; only the points before it are pick-ups.
  const bool completing = level.starScore > 0;
  if (level.score > score_ && !completing) Add("score", "+" + Number(level.score - score_));
  score_ = level.score;
  if (level.hasKey && !key_) Add("key", "");
  if (level.hasCandy && !candy_) Add("candy", "");
  key_ = level.hasKey;
  candy_ = level.hasCandy;

  // Completion is tested first, so it wins when the last life goes in the same frame. Both
  // branches need an undecided result, so later frames cannot rewrite it.
  if (!Decided() && completing) {
    result_.outcome = Outcome::completed;
    result_.frame = FrameIndex();
    result_.stars = level.starScore;
    result_.score = level.score;
    result_.bonus = level.timeBonus;
    result_.candy = level.hasCandy;
    Add("completed", std::to_string(level.starScore) + " stars");
  } else if (!Decided() && lives == 0) {
    result_.outcome = Outcome::lost;
    result_.frame = FrameIndex();
    result_.score = level.score;
    result_.candy = level.hasCandy;
    Add("lost", "");
  }

  sample_.frame = FrameIndex();
  sample_.time = world_.time.time;
  if (const engine::GameObject* heroObject = hero_.Object()) sample_.position = heroObject->transform().Position();
  sample_.velocity = heroBody_ ? heroBody_->Velocity() : engine::Vec3{};
  sample_.state = game::Base::MemberNames(hero.GetPlayerState())[size_t(hero.GetPlayerState())];
  sample_.lives = lives;
}

std::string LevelWatch::LevelLine() const {
  // Empty until a level was seen, which makes Runner leave the line out.
  if (!seenLevel_) return {};
  const Result& r = result_;
  char line[256];
  std::snprintf(line, sizeof line,
                "level: completed=%s outcome=%s frame=%llu stars=%d score=%.0f bonus=%.0f total=%.0f candy=%s "
                "lives-lost=%d",
                r.outcome == Outcome::completed ? "yes" : "no", OutcomeName(r.outcome),
                static_cast<unsigned long long>(r.frame), r.stars, double(r.score), double(r.bonus),
                double(r.score + r.bonus), r.candy ? "yes" : "no", r.livesLost);
  return line;
}

}  // namespace app
