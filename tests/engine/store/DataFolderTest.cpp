/*
 * Checks how a store left in a doubled folder, nubbo/nubbo, is moved up into nubbo. The fixture
 * builds both folders under a fresh temporary root and fills the inner one with a database whose
 * newest value exists only in its write-ahead log. The tests then call the move directly or
 * through the user-folder lookup, and open the result as a store to see which values arrived. A
 * move must bring everything, or leave the old folder usable.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kStore = "store.sqlite3";

struct DataFolderTest : ::testing::Test {
  fs::path root;
  fs::path oldFolder;
  fs::path folder;
  Log::Sink previousSink;

  void SetUp() override {
    // mkdtemp replaces the six X in this buffer, so afterwards the string itself is the folder's
    // path.
    std::string pattern = (fs::temp_directory_path() / "nubbo-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder = root / "nubbo";
    oldFolder = folder / "nubbo";
    fs::create_directories(oldFolder);
    previousSink = Log::SetSink([](std::string_view) {});
  }
  void TearDown() override {
    Log::SetSink(std::move(previousSink));
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The old folder as a crash left it: the last value committed only to the write-ahead
  // log (a copy taken while the store was open), with the store's backup beside it.
  void OldStoreAfterACrash() {
    const fs::path live = root / "live";
    // This store must stay open until the copies are made: when the last connection closes, SQLite
    // normally folds the log into the database and deletes it.
    KeyValueStore store(live / kStore);
    store.Set("STAREASY", "3,2,1");
    // The backup is taken between the two writes, so it lacks DEATHSTOTAL. Finding 41 later shows
    // that the log moved too, not just that the backup was used.
    store.Backup();
    store.Set("DEATHSTOTAL", "41");
    for (const char* suffix : {"", "-wal", "-shm", ".backup"})
      fs::copy_file(live / (std::string(kStore) + suffix), oldFolder / (std::string(kStore) + suffix));
  }
};

TEST_F(DataFolderTest, MovesTheOldStoreWithItsLogAndBackupAndKeepsEveryValue) {
  OldStoreAfterACrash();
  ASSERT_TRUE(DataFolder::MoveOldFiles(oldFolder, folder, kStore));

  EXPECT_FALSE(fs::exists(oldFolder)) << "the emptied old folder stays behind";
  EXPECT_TRUE(fs::exists(folder / "store.sqlite3.backup"));
  KeyValueStore moved(folder / kStore);
  EXPECT_EQ(moved.Get("STAREASY"), "3,2,1");
  EXPECT_EQ(moved.Get("DEATHSTOTAL"), "41") << "the value in the log was left behind";
  EXPECT_FALSE(DataFolder::MoveOldFiles(oldFolder, folder, kStore)) << "moved a second time";
}

TEST_F(DataFolderTest, LeavesTheOldStoreAloneWhenTheFolderHasOneAlready) {
  OldStoreAfterACrash();
  KeyValueStore(folder / kStore).Set("DEATHSTOTAL", "7");
  std::ofstream(oldFolder / "notes.txt") << "the player's own file\n";

  EXPECT_FALSE(DataFolder::MoveOldFiles(oldFolder, folder, kStore));
  EXPECT_EQ(KeyValueStore(folder / kStore).Get("DEATHSTOTAL"), "7");
  // This check comes before the old store is opened, since opening and closing it can remove the
  // log.
  EXPECT_TRUE(fs::exists(oldFolder / "store.sqlite3-wal"));
  EXPECT_EQ(KeyValueStore(oldFolder / kStore).Get("DEATHSTOTAL"), "41");
}

TEST_F(DataFolderTest, AMoveThatFailsPutsTheMovedFilesBack) {
  OldStoreAfterACrash();
  // A folder in the way of the database itself: its log and backup move first, then it fails.
  fs::create_directories(folder / kStore / "in-the-way");

  EXPECT_FALSE(DataFolder::MoveOldFiles(oldFolder, folder, kStore));
  // The list covers the files moved before the failure as well as the database, which could not
  // move.
  for (const char* suffix : {"", "-wal", "-shm", ".backup"})
    EXPECT_TRUE(fs::is_regular_file(oldFolder / (std::string(kStore) + suffix))) << suffix;
  EXPECT_FALSE(fs::exists(folder / "store.sqlite3-wal"));
  EXPECT_FALSE(fs::exists(folder / "store.sqlite3.backup"));
  EXPECT_EQ(KeyValueStore(oldFolder / kStore).Get("DEATHSTOTAL"), "41");
}

TEST_F(DataFolderTest, TheUserFolderIsTheGameFolderWithoutTheDoubledName) {
  OldStoreAfterACrash();
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  // With root as the data home, the game's folder is root/nubbo, which is the fixture's folder,
  // and the doubled one inside it is the fixture's oldFolder.
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  const fs::path user = DataFolder::User("nubbo", kStore);
  if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");

  // Both sides are resolved first, so a symbolic link in the temporary path cannot make equal
  // folders differ.
  EXPECT_EQ(fs::weakly_canonical(user), fs::weakly_canonical(folder));
  EXPECT_EQ(KeyValueStore(user / kStore).Get("DEATHSTOTAL"), "41");
  EXPECT_FALSE(fs::exists(oldFolder));
}

}  // namespace
