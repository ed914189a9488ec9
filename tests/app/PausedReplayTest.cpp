// A pause changes nothing: every level scene (found by its file, so new and
// replaced maps are played too) is played with its map's solution, once as it
// is and once paused for 10 s at several moments (the back key pauses and
// continues), one of them in the middle of a held jump. Both runs must end the
// same: the same result, stars, score, bonus, candy and lives lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/JsonNode.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SOURCE_ASSETS_DIR;
constexpr int kPauseFrames = 600;  // 10 s

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The level scenes "LevelNN" that name a map.
std::vector<std::string> LevelScenes() {
  std::vector<std::string> scenes;
  for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".json" || name.size() != 7 || name.rfind("Level", 0) != 0) continue;
    if (!std::isdigit(static_cast<unsigned char>(name[5])) || !std::isdigit(static_cast<unsigned char>(name[6])))
      continue;
    scenes.push_back(name);
  }
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

std::string Play(const std::string& scene, const fs::path& input) {
  const std::string command =
      std::string(NUBBO_BINARY) + " --headless --scene " + scene + " --input " + input.string() + " 2>&1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "cannot start " + command;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}

// The "level:" line less its frame, which the pauses move on.
std::string Result(const std::string& out) {
  const size_t at = out.rfind("level: ");
  if (at == std::string::npos) return "(no result) " + out;
  std::istringstream line(out.substr(at, out.find('\n', at) - at));
  std::string word, result;
  while (line >> word)
    if (word.rfind("frame=", 0) != 0) result += word + " ";
  return result;
}

// A solution's touches by frame, holds and taps as their down and up, with the
// lines that are not by frame kept as they are.
struct Replay {
  std::vector<std::string> other;
  std::multimap<long, std::string> events;  // frame -> "down [x y]", "up [x y]", "back", ...
  std::vector<std::pair<long, long>> holds;  // (down, up) of each hold

  static Replay Parse(const std::string& text) {
    Replay r;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      long frame = 0;
      std::string kind;
      if (!(words >> frame) || !(words >> kind)) {
        r.other.push_back(line);
        continue;
      }
      std::string rest;
      std::getline(words, rest);
      if (kind == "tap" || kind == "hold") {
        long length = 1;
        if (kind == "hold") {
          std::istringstream n(rest);
          n >> length;
          rest.clear();
          std::getline(n, rest);
          r.holds.emplace_back(frame, frame + length);
        }
        r.events.emplace(frame, "down" + rest);
        r.events.emplace(frame + length, "up" + rest);
      } else {
        r.events.emplace(frame, kind + rest);
      }
    }
    return r;
  }
  long LastFrame() const { return events.empty() ? 0 : events.rbegin()->first; }
  bool HasEventAt(long frame) const { return events.count(frame) > 0; }

  // The same touches with a pause from `frame` for kPauseFrames frames: what
  // came after it comes that much later.
  void PauseAt(long frame) {
    std::multimap<long, std::string> shifted;
    for (const auto& [at, event] : events) shifted.emplace(at > frame ? at + kPauseFrames : at, event);
    shifted.emplace(frame, "back");
    shifted.emplace(frame + kPauseFrames, "back");
    events = std::move(shifted);
    for (auto& hold : holds) {
      if (hold.first > frame) hold.first += kPauseFrames;
      if (hold.second > frame) hold.second += kPauseFrames;
    }
  }
  std::string Text() const {
    std::string out;
    for (const std::string& line : other) out += line + "\n";
    for (const auto& [at, event] : events) out += std::to_string(at) + " " + event + "\n";
    return out;
  }
};

class PausedReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(PausedReplay, EndsAsTheSameRunUnpaused) {
  const std::string scene = GetParam();
  const fs::path sceneFile = kAssets / "scenes" / (scene + ".json");
  const auto map = engine::JsonNode::Parse(ReadFile(sceneFile), sceneFile.string())["map"].Text();
  if (!map) GTEST_SKIP() << scene << " names no map";
  const fs::path solution = kAssets / "levels" / (*map + ".solution");
  ASSERT_TRUE(fs::exists(solution)) << scene << " ships no solution " << solution;

  Replay replay = Replay::Parse(ReadFile(solution));
  // The moments: inside the first held jump (while the boost is on), and at a
  // quarter, a half and three quarters of the touches; each where no touch is.
  std::vector<long> moments;
  for (const auto& [down, up] : replay.holds)
    if (up - down >= 6) {
      moments.push_back(down + 3);
      break;
    }
  for (int quarter = 1; quarter <= 3; ++quarter) moments.push_back(replay.LastFrame() * quarter / 4);
  std::sort(moments.begin(), moments.end());
  moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
  long shift = 0;
  std::string where;
  for (long moment : moments) {
    long at = std::max(moment, 1L) + shift;
    while (replay.HasEventAt(at)) ++at;
    replay.PauseAt(at);
    shift += kPauseFrames;
    where += std::to_string(at) + " ";
  }

  testsupport::TempFolder folder;
  const fs::path paused = folder.path / (*map + ".paused.solution");
  std::ofstream(paused) << replay.Text();
  const std::string plain = Result(Play(scene, solution));
  ASSERT_NE(plain.find("completed=yes"), std::string::npos) << plain;
  EXPECT_EQ(Result(Play(scene, paused)), plain) << "paused at frames " << where;
}

INSTANTIATE_TEST_SUITE_P(LevelScenes, PausedReplay, ::testing::ValuesIn(LevelScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
