/*
 * Checks how asset names are resolved against an ordered list of root folders, and which names are
 * refused. Find gives the path of a file and ReadText its bytes; most tests build Resources on the
 * fixture folders or on a temporary one and call one or both. A name that leads out of the roots,
 * directly or through a link, throws a DataError instead of counting as missing. The last tests
 * check which roots Default puts together from the environment and the app's names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

using namespace engine;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(NUBBO_TEST_FIXTURES) / "resources";

// The order of the roots is the order of the search, so "first" hides a file of the same name in
// "second".
Resources TwoRoots() { return Resources({kFixtures / "first", kFixtures / "second"}); }

TEST(Resources, FirstRootThatHasTheFileWins) {
  const Resources resources = TwoRoots();
  EXPECT_EQ(resources.Find("data/Shared.txt"), kFixtures / "first" / "data" / "Shared.txt");
  EXPECT_EQ(resources.ReadText("data/Shared.txt"), "from first\n");
  EXPECT_EQ(resources.Find("data/OnlySecond.txt"), kFixtures / "second" / "data" / "OnlySecond.txt");
  EXPECT_EQ(resources.ReadText("data/OnlySecond.txt"), "only in second\n");
  // Paths compare element by element, so this expects the name joined to the root as given, with
  // its "./" kept.
  EXPECT_EQ(resources.Find("./data/OnlySecond.txt"), kFixtures / "second" / "./data/OnlySecond.txt");
}

TEST(Resources, MissingAssetIsADataErrorNamingIt) {
  const Resources resources = TwoRoots();
  // The same miss has two results: Find returns an empty optional, while ReadText below throws.
  EXPECT_EQ(resources.Find("data/Nothing.json"), std::nullopt);
  for (const char* name : {"data/Nothing.json", "data"}) {  // a folder is not a resource either
    try {
      resources.ReadText(name);
      // Does not end the test, so the other name is still checked.
      ADD_FAILURE() << name << " was read";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(name) + ": missing asset");
    }
  }
}

TEST(Resources, NamesReachingOutsideTheRootsAreRefused) {
  const Resources resources({kFixtures / "first"});
  // Each of these names a file that exists, so only the check stops it.
  const std::string absolute = (kFixtures / "second" / "data" / "OnlySecond.txt").string();
  // The second name goes into data and then up two folders, so it leaves the root although it
  // starts inside. Joining an absolute path to a root with / drops the root altogether, so that
  // name needs refusing too.
  for (const std::string& name : {std::string("../second/data/OnlySecond.txt"),
                                  std::string("data/../../second/data/OnlySecond.txt"), absolute, std::string()}) {
    EXPECT_THROW(resources.Find(name), DataError) << name;
    EXPECT_THROW(resources.ReadText(name), DataError) << name;
  }
}

TEST(Resources, ALinkInsideTheAssetsLeadingOutsideIsRefused) {
  testsupport::TempFolder folder;
  const fs::path root = folder.path / "assets", outside = folder.path / "secret.txt";
  fs::create_directories(root / "data");
  std::ofstream(outside) << "not an asset";
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read back.
  std::ofstream(root / "data" / "Real.txt") << "an asset";
  fs::create_symlink(outside, root / "data" / "Escape.txt");
  // Links to the folder that holds the root, so "up/secret.txt" leaves through a folder in the
  // middle of the name, not through its last part.
  fs::create_directory_symlink(folder.path, root / "up");
  fs::create_symlink(root / "data" / "Real.txt", root / "data" / "Alias.txt");
  const Resources resources({root});
  for (const char* name : {"data/Escape.txt", "up/secret.txt"}) {
    EXPECT_THROW(resources.Find(name), DataError) << name;
    EXPECT_THROW(resources.ReadText(name), DataError) << name;
  }
  EXPECT_EQ(resources.ReadText("data/Alias.txt"), "an asset");  // a link that stays inside is fine
}

TEST(Resources, TextComesBackByteForByte) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array, and the path is
  // taken from it only after the call.
  char pattern[] = "/tmp/nubbo-assets-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  // The length is given because the text has a zero byte inside, where the constructor would
  // otherwise stop. It is 14 characters plus the literal's closing zero.
  const std::string bytes = std::string("crlf\r\nnul\0end\xff", 15);
  std::ofstream(root / "raw.txt", std::ios::binary) << bytes;
  std::ofstream(root / "empty.txt", std::ios::binary);
  const Resources resources({root});
  EXPECT_EQ(resources.ReadText("raw.txt"), bytes);
  EXPECT_EQ(resources.ReadText("empty.txt"), "");
  fs::remove_all(root);
}

TEST(Resources, DefaultLooksInTheVariableFolderThenBesideTheExecutable) {
  const char* previous = std::getenv("NUBBO_ASSETS");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = previous ? previous : "";
  const fs::path besideExecutable = (fs::path(NUBBO_BUILD_DIR) / "assets").lexically_normal();

  setenv("NUBBO_ASSETS", (kFixtures / "second").c_str(), 1);
  const AppName app{"Nubbo", "nubbo", "NUBBO_"};
  Resources withVariable = Resources::Default(nullptr, app);
  // Stops the test before the indexing below when there are too few roots.
  ASSERT_GE(withVariable.Roots().size(), 3u);
  EXPECT_EQ(withVariable.Roots()[0], (kFixtures / "second").lexically_normal());
  // Both sides are resolved first, so links and dots in either spelling do not make equal folders
  // differ.
  EXPECT_EQ(fs::weakly_canonical(withVariable.Roots()[1]), fs::weakly_canonical(besideExecutable));
  EXPECT_EQ(withVariable.Roots().back(), fs::path(SOURCE_ASSETS_DIR).lexically_normal());
  EXPECT_EQ(withVariable.ReadText("data/OnlySecond.txt"), "only in second\n");

  unsetenv("NUBBO_ASSETS");
  // Without the variable its root drops out and the folder beside the executable moves to the
  // front.
  EXPECT_EQ(fs::weakly_canonical(Resources::Default(nullptr, app).Roots().front()), fs::weakly_canonical(besideExecutable));
  // Puts the caller's value back for later tests; if there was none, the variable stays unset as
  // it was.
  if (previous) setenv("NUBBO_ASSETS", saved.c_str(), 1);
}

// The installed assets are the app's own: share/<its folder>/assets under the
// install prefix, and none for an app that names no folder.
TEST(Resources, TheInstalledAssetsAreUnderTheAppsOwnFolder) {
  // Picks the roots of the form share/name/assets and returns the middle part. For
  // /usr/share/tilegame/assets the parent is tilegame and the folder above it is share, so it
  // gives "tilegame".
  auto sharedRoots = [](const Resources& resources) {
    std::vector<std::string> shared;
    for (const fs::path& root : resources.Roots())
      if (root.parent_path().parent_path().filename() == "share") shared.push_back(root.parent_path().filename());
    return shared;
  };
  EXPECT_EQ(sharedRoots(Resources::Default(nullptr, AppName{"Tile Game", "tilegame", "TILEGAME_"})),
            std::vector<std::string>{"tilegame"});
  EXPECT_EQ(sharedRoots(Resources::Default(nullptr)), std::vector<std::string>{});
}

}  // namespace
