// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

struct Result {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// `args` go to the game; with `game` false they are the whole command line, which starts it.
Result RunNubbo(const std::string& args, bool game = true) {
  std::string command = std::string("NUBBO_ASSETS=") + NUBBO_TEST_FIXTURES + "/runner " +
                        (game ? std::string(NUBBO_BINARY) + " " : "") + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Fixture(const std::string& name) { return std::string(NUBBO_TEST_FIXTURES) + "/runner/" + name; }

const std::filesystem::path kLevels = std::filesystem::path(SOURCE_ASSETS_DIR) / "levels";

bool Has(const Result& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

}  // namespace

TEST(Runner, TwoHeadlessRunsWithTheSameInputEndInTheSameState) {
  std::string args = "--headless --scene Fixture --frames 180 --input " + Fixture("taps.input");
  Result a = RunNubbo(args);
  Result b = RunNubbo(args);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  EXPECT_NE(a.output.find("summary: scene=Fixture frames=180"), std::string::npos) << a.output;
  EXPECT_EQ(a.output, b.output);
  // A different seed or a different number of frames is a different run.
  Result shorter = RunNubbo("--headless --scene Fixture --frames 90 --input " + Fixture("taps.input"));
  EXPECT_NE(a.output, shorter.output);
}

TEST(Runner, BadDataEndsTheRunWithOneLineNamingTheFile) {
  struct Case {
    std::string args;
    std::string mentions;
  } cases[] = {
      {"--headless --scene Broken --frames 1", "Broken.json"},
      {"--headless --scene NoSuchScene --frames 1", "NoSuchScene"},
      {"--headless --scene Fixture --frames 1 --input " + Fixture("scenes/Broken.json"), "line 1"},
  };
  for (const Case& c : cases) {
    Result r = RunNubbo(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find("nubbo: error: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

TEST(Runner, HeadlessScreenshotIsWrittenOffscreen) {
  const testsupport::TempFolder folder;  // of this run alone: suites may run side by side
  const std::filesystem::path shot = folder.path / "shot.png";
  Result r = RunNubbo("--headless --scene Fixture --frames 5 --size 640x360 --screenshot " + shot.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 2000u);
  std::filesystem::remove(shot);
}

// The small level's door is reached a second and a half after its last touch.
TEST(Runner, HeadlessLevelRunWithoutFramesLastsUntilTheResultIsDecided) {
  Result r = RunNubbo("--headless --scene SmallLevel --input " + (kLevels / "SmallLevel.solution").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r, "level: completed=yes outcome=completed frame=373 ")) << r.output;
  EXPECT_TRUE(Has(r, "frames=374 ")) << r.output;
  // The final result, not the dialog's count-up: the score is the points at the door.
  EXPECT_TRUE(Has(r, " score=15000 ")) << r.output;
  // Hard: one life; the draft level is lost by no one, so it finishes with no touch.
  Result hard = RunNubbo("--headless --map " + (kLevels / "LevelDraft.tmj").string() + " --level 2 --difficulty hard");
  EXPECT_TRUE(Has(hard, "lives=x1")) << hard.output;
  EXPECT_TRUE(Has(hard, "level: completed=yes")) << hard.output;
}

TEST(Runner, HeadlessFrameLengthFollowsFps) {
  Result r = RunNubbo("--headless --scene Fixture --frames 90 --fps 30");
  EXPECT_TRUE(Has(r, "frames=90 time=2.967 ")) << r.output;
}

TEST(Runner, ACustomMapFromAnyFolderPlaysAsALevelAndKeepsNoProgress) {
  testsupport::TempFolder folder;
  std::filesystem::copy_file(kLevels / "SmallLevel.tmj", folder.path / "Mine.tmj");
  const std::filesystem::path data = folder.path / "data";
  Result r = RunNubbo("--headless --map " + (folder.path / "Mine.tmj").string() + " --level 7 --data-dir " +
                      data.string() + " --input " + (kLevels / "SmallLevel.solution").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r, "summary: scene=Level07 ")) << r.output;
  EXPECT_TRUE(Has(r, "level: completed=yes")) << r.output;
  engine::KeyValueStore store(data / "store.sqlite3");
  for (const char* key : {"STAREASY", "STARHARD", "SCOREEASY", "SCOREHARD"})
    EXPECT_EQ(store.Get(key).find_first_not_of("0,"), std::string::npos) << key << " = " << store.Get(key);

  // The same level played as itself keeps its stars.
  Result real = RunNubbo("--headless --level 7 --data-dir " + data.string() + " --input " +
                         (kLevels / "Level07.solution").string());
  ASSERT_EQ(real.exitCode, 0) << real.output;
  EXPECT_EQ(engine::KeyValueStore(data / "store.sqlite3").Get("STAREASY").rfind("0,0,0,0,0,0,3,", 0), 0u);
}

TEST(Runner, AnIncompleteMapIsRefusedWithOneLineNamingItsMissingPieces) {
  testsupport::TempFolder folder;
  const std::filesystem::path map = folder.path / "Bare.tmj";
  // A map with terrain in a layer of another name and nothing on it.
  std::ofstream(map) << R"({"type": "map", "orientation": "orthogonal", "infinite": false, "width": 4, "height": 2,
    "tilewidth": 32, "tileheight": 32, "tilesets": [],
    "layers": [{"type": "tilelayer", "name": "Ground", "width": 4, "height": 2, "visible": true,
                "data": [0, 0, 0, 0, 0, 0, 0, 0]}]})";
  Result r = RunNubbo("--headless --map " + map.string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  for (const char* piece : {"Bare.tmj", "no hero", "no door", "no key", "no tile layer named \"Terrain\""})
    EXPECT_TRUE(Has(r, piece)) << piece << "\n" << r.output;
  Result none = RunNubbo("--headless --map " + (folder.path / "Nowhere.tmj").string());
  EXPECT_EQ(none.exitCode, 2) << none.output;
  EXPECT_TRUE(Has(none, "Nowhere.tmj: no such map file")) << none.output;
}

TEST(Runner, TraceHasALineAFrameWithTheLevelsEvents) {
  testsupport::TempFolder folder;
  const std::filesystem::path trace = folder.path / "run.csv";
  Result r = RunNubbo("--headless --scene SmallLevel --input " + (kLevels / "SmallLevel.solution").string() +
                      " --trace " + trace.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(trace);
  std::string line, events;
  std::getline(in, line);
  EXPECT_EQ(line, "frame,time,x,y,vx,vy,state,lives,events");
  int frames = 0;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.rfind(std::to_string(frames) + ",", 0), 0u) << line;
    ++frames;
    events += line.substr(line.rfind(',') + 1) + "|";
  }
  EXPECT_EQ(frames, 374);
  // In the order they happen: the held jump, the candy above the saw, the key, the door.
  size_t at = 0;
  for (const char* e : {"touch 640 360", "candy", "release 640 360", "key", "completed 3 stars"}) {
    at = events.find(e, at);
    EXPECT_NE(at, std::string::npos) << e << " in " << events;
  }
}

// A replay in a window runs on the virtual clock: its frames are the headless ones, bit for bit.
TEST(Runner, WindowReplayEndsInTheHeadlessRunsState) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string args = "--level 15 --frames 120 --input " + (kLevels / "Boss01.solution").string();
  Result headless = RunNubbo("--headless " + args);
  Result window = RunNubbo("SDL_AUDIODRIVER=dummy xvfb-run -a " + std::string(NUBBO_BINARY) + " " + args, false);
  auto summary = [](const Result& r) { return r.output.substr(r.output.find("summary:")); };
  ASSERT_TRUE(Has(headless, "summary:") && Has(window, "summary:")) << headless.output << window.output;
  EXPECT_EQ(summary(window), summary(headless));
}

// SDL turns SIGTERM into a quit event, which the window reads while a replay drives the game.
TEST(Runner, WindowReplayEndsCleanlyOnSigterm) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string run = std::string(NUBBO_BINARY) + " --level 15 --frames 600 --input " +
                          (kLevels / "Boss01.solution").string();
  Result r = RunNubbo("SDL_AUDIODRIVER=dummy xvfb-run -a sh -c '" + run +
                          " & pid=$!; sleep 1; kill -TERM $pid; wait $pid; echo exit=$?'",
                      false);
  EXPECT_TRUE(Has(r, "exit=0")) << r.output;
  EXPECT_TRUE(Has(r, "summary: scene=Level15")) << r.output;
  EXPECT_FALSE(Has(r, "frames=600 ")) << "the run went on to its end\n" << r.output;
}

// Touches written at the hero's positions play as touches on the frames it gets
// there, and --record keeps those frames: the fixture map's solution.
TEST(Runner, ARouteAtTheHerosPositionsIsRecordedBackToFrames) {
  testsupport::TempFolder folder;
  const std::filesystem::path route = folder.path / "route.txt", recorded = folder.path / "recorded.solution";
  std::ofstream(route) << "# the low saw, then the high one\nx 28 tap\nx 43.2 tap\n";
  const std::string map = std::string(NUBBO_TEST_FIXTURES) + "/levelreport/levels/TwoSaws.tmj";
  Result r = RunNubbo("--headless --difficulty hard --map " + map + " --input " + route.string() + " --record " +
                      recorded.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r, "level: completed=yes")) << r.output;
  std::ifstream in(recorded);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("86 down 640 360\n87 up 640 360\n138 down 640 360\n139 up 640 360\n"), std::string::npos) << text;

  std::ofstream(route) << "x 28 hop\n";
  Result bad = RunNubbo("--headless --map " + map + " --input " + route.string());
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(Has(bad, "route.txt: line 1: expected: x <position> tap")) << bad.output;
}

TEST(CommandLine, FlagsAndTheirErrors) {
  const char* good[] = {"nubbo", "--headless", "--scene", "Level01", "--frames", "120", "--size", "800x600",
                        "--vsync", "off", "--seed", "7", "--level", "7", "--difficulty", "easy"};
  app::RunOptions o = app::CommandLine::Parse(16, good);
  EXPECT_EQ(o.level, 7);
  EXPECT_EQ(o.difficulty, "easy");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Level01");
  EXPECT_EQ(o.frames, 120u);
  EXPECT_EQ(o.width, 800);
  EXPECT_FALSE(o.vsync);
  EXPECT_EQ(o.seed, 7u);
  for (std::vector<const char*> bad : {std::vector<const char*>{"nubbo", "--frames"},
                                       {"nubbo", "--frames", "ten"},
                                       {"nubbo", "--size", "800"},
                                       {"nubbo", "--vsync", "maybe"},
                                       {"nubbo", "--level", "0"},
                                       {"nubbo", "--level", "51"},
                                       {"nubbo", "--difficulty", "medium"},
                                       {"nubbo", "--map", "a.tmj", "--scene", "Level01"},
                                       {"nubbo", "--jump"}})
    EXPECT_THROW(app::CommandLine::Parse(int(bad.size()), bad.data()), std::invalid_argument);
}

// The real window, under a virtual X display: the frame it shows is the one
// the screenshot keeps (sprites, a rotated sprite and a label).
TEST(Runner, WindowOpensUnderXvfbAndItsScreenshotShowsTheScene) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const testsupport::TempFolder folder;
  const std::filesystem::path shot = folder.path / "shot.png";
  std::string command = std::string("NUBBO_ASSETS=") + NUBBO_TEST_FIXTURES + "/runner SDL_AUDIODRIVER=dummy xvfb-run -a " +
                        NUBBO_BINARY + " --scene Fixture --frames 30 --screenshot " + shot.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 5000u);
  std::filesystem::remove(shot);
}

namespace {

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {word(16), word(20)};
}

}  // namespace

// The window opens where the player left it, and the game keeps it as it
// ends: its place and size, and the whole screen when the player chose it on
// the Options page (which a real window then takes at once).
TEST(Runner, TheWindowComesBackAsThePlayerLeftIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  testsupport::TempFolder folder;
  const std::filesystem::path data = folder.path / "data", shot = folder.path / "shot.png";
  {
    engine::KeyValueStore store(data / "store.sqlite3");
    store.Set("WINDOW", "40,30,800,600");
  }
  const std::string window = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(NUBBO_BINARY) +
                             " --scene Options --frames 40 --data-dir " + data.string() + " --screenshot " + shot.string();
  Result first = RunNubbo(window, false);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(PngSize(shot), (std::pair{800, 600}));
  {
    engine::KeyValueStore store(data / "store.sqlite3");
    EXPECT_EQ(store.Get("WINDOW"), "40,30,800,600");
    EXPECT_EQ(store.Get("FULLSCREEN"), "no");
  }
  // The full-screen switch, left of the middle on the wide Options page: at
  // (-30, -60) reference pixels, 0.625 screen pixels each in 800 x 600.
  std::ofstream(folder.path / "tap.input") << "20 tap 381 262\n";
  Result second = RunNubbo(window + " --input " + (folder.path / "tap.input").string(), false);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(PngSize(shot), (std::pair{1280, 1024}));
  engine::KeyValueStore store(data / "store.sqlite3");
  EXPECT_EQ(store.Get("FULLSCREEN"), "yes");
  EXPECT_EQ(store.Get("WINDOW"), "40,30,800,600");  // where it goes back to
}
