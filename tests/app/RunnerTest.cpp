// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"

namespace {

struct Result {
  int exitCode;
  std::string output;  // stdout and stderr together
};

Result RunNubbo(const std::string& args) {
  std::string command = std::string("NUBBO_ASSETS=") + NUBBO_TEST_FIXTURES + "/runner " + NUBBO_BINARY + " " + args + " 2>&1";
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
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "nubbo-runner-shot.png";
  std::filesystem::remove(shot);
  Result r = RunNubbo("--headless --scene Fixture --frames 5 --size 640x360 --screenshot " + shot.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 2000u);
  std::filesystem::remove(shot);
}

TEST(CommandLine, FlagsAndTheirErrors) {
  const char* good[] = {"nubbo", "--headless", "--scene", "Level01", "--frames", "120", "--size", "800x600",
                        "--vsync", "off", "--seed", "7"};
  app::RunOptions o = app::CommandLine::Parse(12, good);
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
                                       {"nubbo", "--jump"}})
    EXPECT_THROW(app::CommandLine::Parse(int(bad.size()), bad.data()), std::invalid_argument);
}

// The real window, under a virtual X display: the frame it shows is the one
// the screenshot keeps (sprites, a rotated sprite and a label).
TEST(Runner, WindowOpensUnderXvfbAndItsScreenshotShowsTheScene) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "nubbo-window-shot.png";
  std::filesystem::remove(shot);
  std::string command = std::string("NUBBO_ASSETS=") + NUBBO_TEST_FIXTURES + "/runner SDL_AUDIODRIVER=dummy xvfb-run -a " +
                        NUBBO_BINARY + " --scene Fixture --frames 30 --screenshot " + shot.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 5000u);
  std::filesystem::remove(shot);
}
