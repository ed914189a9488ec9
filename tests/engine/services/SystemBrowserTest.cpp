#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/DesktopUser.h"
#include "engine/services/SystemBrowser.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using TempFolder = testsupport::TempFolder;
const engine::AppName kApp{"Nubbo", "nubbo", "NUBBO_"};

// A file that is missing gives an empty text, not an error.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// A stand-in opener writes how many arguments it got and the first one; an
// address full of shell syntax must arrive whole and run nothing.
TEST(SystemBrowser, TheAddressIsOneArgumentAndNoShellEverSeesIt) {
  TempFolder folder;
  const fs::path got = folder.path / "got.txt";
  const fs::path pwned = folder.path / "pwned";
  const fs::path opener = folder.path / "fake-open";
  // The script writes to a .part file and renames it, so got.txt never exists half written. The
  // stream is a temporary that closes at the end of the statement, which matters because Linux
  // refuses to run a file still open for writing.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << got.string() << ".part'\nmv '"
                        << got.string() << ".part' '" << got.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);

  // Each separator, substitution and pipe here would run touch on the pwned path if a shell parsed
  // the text, so that file's absence is the proof.
  const std::string address = "https://example.org/a b?x=1;touch " + pwned.string() + "&y=$(touch " + pwned.string() +
                              ")`touch " + pwned.string() + "`|'\"";
  engine::SystemBrowser browser(opener.string());
  ASSERT_TRUE(browser.Open(address));
  // The result is read straight after this call, so it has to wait until the opener has ended.
  browser.ReapFinished(true);
  ASSERT_TRUE(fs::exists(got));
  EXPECT_EQ(ReadAll(got), "1\n" + address);
  EXPECT_FALSE(fs::exists(pwned));
}

TEST(SystemBrowser, AMissingOpenerIsOneLoggedLineAndFalse) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so the old sink must return before they go out
  // of scope. The checks in between are EXPECTs, which do not leave the test early.
  engine::Log::Sink previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  engine::SystemBrowser nowhere("/nonexistent/xdg-open");
  engine::SystemBrowser unnamed("no-such-opener-anywhere");
  EXPECT_FALSE(nowhere.Open("https://example.org"));
  EXPECT_FALSE(unnamed.Open("https://example.org"));
  EXPECT_FALSE(unnamed.Open(""));
  engine::Log::SetSink(std::move(previous));
  EXPECT_EQ(lines.size(), 2u);
}

TEST(DesktopUser, PicturesEntryOfUserDirs) {
  struct Case {
    std::string text;
    fs::path want;
  } cases[] = {
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
      {"XDG_PICTURES_DIR=\"/data/pics\"", "/data/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/ana/"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
      {"XDG_PICTURES_DIR=relative", ""},
  };
  // An entry counts only if it is absolute once $HOME is replaced: "$HOME/Bilder" gives
  // /home/ana/Bilder, while "relative" gives an empty path, like a missing entry.
  for (const Case& c : cases) EXPECT_EQ(engine::DesktopUser::PicturesEntry(c.text, "/home/ana"), c.want) << c.text;
}

TEST(DesktopUser, SettingsInTheEnvironmentWin) {
  const char* oldName = std::getenv("NUBBO_PLAYER_NAME");
  const char* oldPictures = std::getenv("NUBBO_PICTURES_DIR");
  // Copies are taken because setenv may invalidate the pointers getenv returned.
  const std::string keepName = oldName ? oldName : "", keepPictures = oldPictures ? oldPictures : "";
  setenv("NUBBO_PLAYER_NAME", "Ana", 1);
  setenv("NUBBO_PICTURES_DIR", "/tmp/nubbo-pictures", 1);
  EXPECT_EQ(engine::DesktopUser::PlayerName(kApp), "Ana");
  EXPECT_EQ(engine::DesktopUser::PicturesFolder(kApp), fs::path("/tmp/nubbo-pictures"));
  unsetenv("NUBBO_PLAYER_NAME");
  EXPECT_FALSE(engine::DesktopUser::PlayerName(kApp).empty());  // the login name
  // No else is needed: the variable was already unset above.
  if (oldName) setenv("NUBBO_PLAYER_NAME", keepName.c_str(), 1);
  if (oldPictures)
    setenv("NUBBO_PICTURES_DIR", keepPictures.c_str(), 1);
  else
    unsetenv("NUBBO_PICTURES_DIR");
}
