// A level plays the same whenever it is entered: first, or late in a session
// of menus and other levels that has run the game clock on for an hour.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/ObjectLevel.h"
#include "engine/resources/JsonNode.h"
#include "game/core/GameManager.h"

namespace {

namespace fs = std::filesystem;

struct Touch {
  std::uint64_t frame, length;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The solution of the level scene's map: its touches by frame from the level's start.
std::vector<Touch> Solution(const std::string& scene) {
  const fs::path sceneFile = fs::path(SOURCE_ASSETS_DIR) / "scenes" / (scene + ".json");
  const std::string map = *engine::JsonNode::Parse(ReadFile(sceneFile), sceneFile.string())["map"].Text();
  std::istringstream lines(ReadFile(fs::path(SOURCE_ASSETS_DIR) / "levels" / (map + ".solution")));
  std::vector<Touch> touches;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::uint64_t frame = 0, length = 1;
    std::string kind;
    if (!(words >> frame >> kind)) continue;
    if (kind == "hold") words >> length;
    touches.push_back({frame, length});
  }
  return touches;
}

struct Played {
  std::vector<engine::Vec3> path;  // the hero's place after each frame
  std::uint64_t frames = 0;        // until the level was completed (and paused itself)
  float score = 0, timeBonus = 0;
};

// The level's solution, played after `sessionFrames` frames of a game without a scene.
Played PlayAfter(int level, int sessionFrames) {
  const std::string scene = (level < 10 ? "Level0" : "Level") + std::to_string(level);
  objecttest::ObjectLevel game;
  game.Frames(sessionFrames);
  game.Load(scene, level);
  const std::uint64_t start = game.Frame();
  for (const Touch& t : Solution(scene)) {
    game.input.Add({start + t.frame, engine::ScriptedInputSource::Kind::Down, true, game.Centre()});
    game.input.Add({start + t.frame + t.length, engine::ScriptedInputSource::Kind::Up, true, game.Centre()});
  }
  game.Start();
  Played played;
  while (played.path.size() < 6000 && !game.gameManager->GetPause()) {
    game.Frames(1);
    played.path.push_back(game.HeroPosition());
  }
  played.frames = game.Frame() - start;
  played.score = game.gameManager->score;
  played.timeBonus = game.gameManager->timeBonus;
  return played;
}

struct LateCase {
  int level;
  int minutes;  // of the session before it
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << "level " << c.level << " after " << c.minutes << " minutes"; }

class SessionClock : public ::testing::TestWithParam<LateCase> {};

}  // namespace

// Entered late, the level's first frame came a frame's time after the last one
// of the menus (the game's very first frame takes none), and the clock's float
// seconds had lost the precision its deadlines and held jumps are timed with.
TEST_P(SessionClock, ALevelEnteredLateInASessionPlaysExactlyAsAFreshOne) {
  const LateCase c = GetParam();
  const Played fresh = PlayAfter(c.level, 0);
  ASSERT_GT(fresh.score, 0) << "the solution does not finish";
  const Played late = PlayAfter(c.level, c.minutes * 60 * 60);
  EXPECT_EQ(late.frames, fresh.frames);
  EXPECT_EQ(late.score, fresh.score);
  EXPECT_EQ(late.timeBonus, fresh.timeBonus);
  ASSERT_EQ(late.path.size(), fresh.path.size());
  for (size_t f = 0; f < fresh.path.size(); ++f)
    if (late.path[f] != fresh.path[f]) {
      ADD_FAILURE() << "the hero's path differs from frame " << f << ": (" << late.path[f].x << ", " << late.path[f].y
                    << ") against (" << fresh.path[f].x << ", " << fresh.path[f].y << ")";
      break;
    }
}

// Crumbly blocks and held jumps; a bug on the way; bumpers; a boss.
INSTANTIATE_TEST_SUITE_P(Levels, SessionClock,
                         ::testing::Values(LateCase{7, 60}, LateCase{6, 10}, LateCase{14, 30}, LateCase{50, 30}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "After" +
                                  std::to_string(info.param.minutes) + "Minutes";
                         });
