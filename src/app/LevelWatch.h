#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"

namespace engine {
class Rigidbody;
class World;
}  // namespace engine

namespace game {
class GameManager;
class LevelHero;
}  // namespace game

namespace app {

// Follows the level played in a world, one look after each frame: when its
// result is decided (the door reached, or the hero's last life lost), what the
// result was, and the moments a designer looks for when a run goes wrong
// (touches, hits, deaths, pick-ups, the result). Outside a level it sees nothing.
class LevelWatch {
 public:
  enum class Outcome { undecided, completed, lost };
  struct Result {
    Outcome outcome = Outcome::undecided;
    std::uint64_t frame = 0;  // the frame that decided it, counted from 0 as scripts count
    int stars = 0;
    float score = 0;          // the attempt's points at the door, before the dialog counts the bonus in
    float bonus = 0;          // the time bonus
    bool candy = false;
    int livesLost = 0;
  };
  // One frame of the hero, for a trace.
  struct Sample {
    std::uint64_t frame = 0;
    double time = 0;
    engine::Vec3 position, velocity;
    std::string state;
    int lives = 0;
  };
  struct Event {
    std::uint64_t frame = 0;
    std::string kind;    // "touch", "release", "hit", "death", "key", "candy", "score", "reset", "completed", "lost"
    std::string detail;  // the touch's position, the points, the lives left...
  };

  explicit LevelWatch(const engine::World& world) : world_(world) {}

  // Looks at the world after a frame has run.
  void AfterFrame();

  bool InLevel() const { return seenLevel_; }
  bool Decided() const { return result_.outcome != Outcome::undecided; }
  const Result& GetResult() const { return result_; }
  // The hero this frame (valid once InLevel).
  const Sample& Hero() const { return sample_; }
  // The events of the frame just looked at.
  const std::vector<Event>& Events() const { return events_; }
  // Keeps every event of the run, not only the last frame's.
  void KeepAllEvents() { keepAll_ = true; }

  static const char* OutcomeName(Outcome outcome);
  // The one line a headless run ends with.
  std::string LevelLine() const;

 private:
  std::uint64_t FrameIndex() const;
  void Add(std::string kind, std::string detail);
  void LookAtLevel(game::GameManager& level, game::LevelHero& hero);

  const engine::World& world_;
  engine::Ref<game::GameManager> level_;
  engine::Ref<game::LevelHero> hero_;
  engine::Ref<engine::Rigidbody> heroBody_;
  bool seenLevel_ = false;
  bool keepAll_ = false;
  int lives_ = 0;
  float score_ = 0;
  bool key_ = false, candy_ = false;
  Result result_;
  Sample sample_;
  std::vector<Event> events_;
};

}  // namespace app
