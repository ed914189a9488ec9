// Every level ships a solution: the touches, by frame, that finish it. Each
// level scene is played headless with its map's solution and must complete.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "engine/resources/JsonNode.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = NUBBO_SOURCE_ASSETS;
// Long enough for any level; the run does not stop at the door.
constexpr int kMaxFrames = 60 * 90;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Play(const std::string& scene, const fs::path& solution) {
  std::string command = std::string(NUBBO_BINARY) + " --headless --scene " + scene + " --frames " +
                        std::to_string(kMaxFrames) + " --input " + solution.string() + " 2>&1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "cannot start " + command;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}

class LevelSolution : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelSolution, FinishesItsLevel) {
  char scene[16];
  std::snprintf(scene, sizeof scene, "Level%02d", GetParam());
  fs::path sceneFile = kAssets / "scenes" / (std::string(scene) + ".json");
  ASSERT_TRUE(fs::exists(sceneFile)) << sceneFile;
  auto map = engine::JsonNode::Parse(ReadFile(sceneFile), sceneFile.string())["map"].Text();
  ASSERT_TRUE(map) << scene << " names no map";
  fs::path solution = kAssets / "levels" / (*map + ".solution");
  ASSERT_TRUE(fs::exists(solution)) << "level " << scene << " ships no solution " << solution;
  std::string out = Play(scene, solution);
  EXPECT_NE(out.find("level: completed=yes"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelSolution, ::testing::Range(1, 51));
