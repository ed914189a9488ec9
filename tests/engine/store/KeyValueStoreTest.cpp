/*
 * Exercises the SQLite-backed store on real files: plain reads and writes, damaged files, missing
 * permissions, a failed write and killed writers. A fixture gives each test its own temporary
 * folder and collects the logged lines in errors, so tests can check what was reported as well as
 * what was stored. Many tests close a store by ending its scope, alter the files on disk, then
 * open a new store on the same path; that order matters, because the damage must be complete
 * before the next opening. The last fixture tests fork children, whose logged lines never reach
 * the parent's list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

using namespace engine;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const AppName kApp{"Nubbo", "nubbo", "NUBBO_"};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// store opens it.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Opening with both in and out keeps the rest of the file; out alone would cut it to nothing. The
// file must exist already.
void Overwrite(const fs::path& file, std::streamoff offset, const std::string& bytes) {
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(offset);
  io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The pattern may sit anywhere in the name, so a set-aside database's -wal and -shm companions are
// found as well and count towards the size.
std::vector<fs::path> SetAside(const fs::path& folder, const std::string& pattern) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(pattern) != std::string::npos) found.push_back(entry.path());
  return found;
}

struct KeyValueStoreTest : ::testing::Test {
  fs::path folder;
  fs::path file;
  std::vector<std::string> errors;
  Log::Sink previousSink;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nubbo-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "store.sqlite3";
    // The sink captures this fixture, so TearDown must put the old one back before the fixture is
    // destroyed.
    previousSink = Log::SetSink([this](std::string_view line) { errors.emplace_back(line); });
  }
  void TearDown() override {
    Log::SetSink(std::move(previousSink));
    std::error_code ignored;
    // One test takes write permission from the folder; without giving it back, the files inside
    // could not be removed.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }
};

TEST_F(KeyValueStoreTest, SetGetOverwriteDeleteAll) {
  KeyValueStore store(file);
  // A key that was never set reads as an empty text, the same as a key set to "" further down, so
  // Get alone cannot tell them apart.
  EXPECT_EQ(store.Get("MUSIC"), "");
  store.Set("MUSIC", "yes");
  store.Set("SOUND", "no");
  EXPECT_EQ(store.Get("MUSIC"), "yes");
  store.Set("MUSIC", "no");
  EXPECT_EQ(store.Get("MUSIC"), "no");
  EXPECT_EQ(store.Get("SOUND"), "no");
  store.Set("SOUND", "");
  EXPECT_EQ(store.Get("SOUND"), "");

  store.DeleteAll();
  EXPECT_EQ(store.Get("MUSIC"), "");
  store.Set("MUSIC", "yes");  // still usable after clearing
  EXPECT_EQ(store.Get("MUSIC"), "yes");
  EXPECT_TRUE(errors.empty());
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningAndFlushEmptiesTheLog) {
  {
    KeyValueStore store(fs::path(folder / "nested" / "deeper" / "store.sqlite3"));  // folders created on demand
    store.Set("kept", "1");
  }
  EXPECT_EQ(KeyValueStore(folder / "nested" / "deeper" / "store.sqlite3").Get("kept"), "1");

  KeyValueStore store(file);
  store.Set("STAREASY", "3,2,1");
  const fs::path wal = fs::path(file.string() + "-wal");
  // The store is still open here, so its latest write is expected in the log and not yet folded
  // into the database file.
  ASSERT_TRUE(fs::exists(wal));
  EXPECT_GT(fs::file_size(wal), 0u);
  store.Flush();
  // The log must still exist at zero length: file_size throws if the file is gone.
  EXPECT_EQ(fs::file_size(wal), 0u);  // everything moved into the database file
  store.Set("DEATHSTOTAL", "4");
  {
    // The first store stays open and has not flushed DEATHSTOTAL, so the second one has to read it
    // through the log.
    KeyValueStore second(file);  // another opening sees every committed value
    EXPECT_EQ(second.Get("STAREASY"), "3,2,1");
    EXPECT_EQ(second.Get("DEATHSTOTAL"), "4");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(KeyValueStoreTest, TextsAreStoredExactly) {
  // The texts with a NUL need explicit lengths, because a plain literal would end at the first
  // one: "nul", the NUL and "key" make 7 bytes, and the value keeps its trailing NUL with 4.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"quote", "it's \"quoted\""},
      {"sql", "x'); DROP TABLE kv; --"},
      {"key'); DELETE FROM kv; --", "key that looks like SQL"},
      {"percent", "%s %d ?1 :name @x $y"},
      {"unicode", "caf\xc3\xa9 \xe2\x98\x85 \xf0\x9f\x8d\xac"},
      {"newlines", "line1\nline2\r\n"},
      {std::string("nul\0key", 7), std::string("a\0b\0", 4)},
      {"", "empty key"},
      {"long", std::string(1 << 20, 'x')},
  };
  {
    KeyValueStore store(file);
    // All entries are written before any is read back, so a text that ran as SQL would show up as
    // damage to the other entries.
    for (const auto& [key, value] : entries) store.Set(key, value);
  }
  KeyValueStore store(file);
  for (const auto& [key, value] : entries) EXPECT_EQ(store.Get(key), value) << "key " << key.substr(0, 20);
  EXPECT_EQ(store.Get("nul"), "");  // the text after a NUL is part of the key
  EXPECT_EQ(store.Get("quote"), "it's \"quoted\"");  // the table survived the SQL-looking texts
}

enum class Damage { NotADatabase, BrokenHeader, BrokenPage, Truncated, KeyOutOfOrder, NewerFormat, WrongTable, Emptied };

// Each Damage value makes one broken file, and the same test body runs on it, so every kind must
// end the same way: one report, the file kept, an empty store. None of them has a backup beside
// it.
struct KeyValueStoreDamage : KeyValueStoreTest, ::testing::WithParamInterface<Damage> {
  void MakeDamagedFile(Damage damage) {
    if (damage == Damage::NotADatabase) {
      WriteFile(file, "these are the player's notes, not a database\n");
      // A log beside the file lets the test check that both are set aside together.
      WriteFile(file.string() + "-wal", "stray log bytes");
      return;
    }
    if (damage == Damage::Emptied) {
      WriteFile(file, "");
      return;
    }
    {
      KeyValueStore store(file);
      // 400 values of 100 bytes are 40,000 bytes of text, enough to spread the table over several
      // pages. The damage below relies on there being more than one.
      for (int i = 0; i < 400; ++i) store.Set("key" + std::to_string(i), std::string(100, 'v'));
      store.Flush();
    }
    if (damage == Damage::Truncated) {
      // The header at the start survives, but pages the database refers to are gone.
      fs::resize_file(file, fs::file_size(file) / 3);
      return;
    }
    if (damage == Damage::KeyOutOfOrder) {
      // One flipped byte in a stored key: every page still reads, but the keys
      // are no longer in order, so a look-up of that key or its neighbours fails.
      const std::string bytes = ReadFile(file);
      const size_t at = bytes.find("key200");
      ASSERT_NE(at, std::string::npos);
      // Offset 2 is the y, so key200 becomes kez200, which sorts after all the other keys while it
      // sits among them.
      Overwrite(file, std::streamoff(at + 2), "z");
      return;
    }
    if (damage == Damage::NewerFormat) {
      // The length 4 is given because the text starts with NUL bytes; the number is stored with
      // its highest byte first.
      Overwrite(file, 44, std::string("\0\0\0\x63", 4));  // schema format 99: not one this SQLite reads
      return;
    }
    if (damage == Damage::WrongTable) {
      // Another program's table under the same name: its second column is not "value".
      const std::string bytes = ReadFile(file);
      const size_t at = bytes.find("value TEXT");
      ASSERT_NE(at, std::string::npos);
      // The new name has five letters like the old one, so the stored table definition keeps its
      // length and the file is still well formed.
      Overwrite(file, std::streamoff(at), "price");
      return;
    }
    const std::string junk(damage == Damage::BrokenHeader ? 16 : 4096, '\xa5');
    Overwrite(file, damage == Damage::BrokenHeader ? 0 : 4096, junk);  // header, or the table's root page
  }
};

TEST_P(KeyValueStoreDamage, IsReportedSetAsideAndReplacedByAnEmptyStore) {
  MakeDamagedFile(GetParam());
  // The bytes are read before the store opens the file, because opening moves it away and puts a
  // new one in its place.
  const std::string damagedBytes = ReadFile(file);
  const bool hadLog = fs::exists(file.string() + "-wal");
  const std::string damagedLog = hadLog ? ReadFile(file.string() + "-wal") : "";
  {
    KeyValueStore store(file);
    // Opening alone must notice the damage, with no Get or Set needed, and report it in a single
    // line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file.string()));
    EXPECT_THAT(errors[0], HasSubstr("damaged"));
    EXPECT_EQ(store.Get("key1"), "");
    store.Set("MUSIC", "yes");
  }

  std::vector<fs::path> aside = SetAside(folder, "store.sqlite3.damaged-");
  // Only the databases are left to count; the companions carry the same name with a suffix.
  std::erase_if(aside, [](const fs::path& p) { return p.string().ends_with("-wal") || p.string().ends_with("-shm"); });
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(aside[0].string()));
  EXPECT_EQ(ReadFile(aside[0]), damagedBytes);  // kept as it was, for whoever wants to look at it
  if (hadLog) {
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), damagedLog);
  }

  // The count stays at one, so the replacement opened without a new complaint and kept its value.
  KeyValueStore reopened(file);
  EXPECT_EQ(reopened.Get("MUSIC"), "yes");
  EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, KeyValueStoreDamage,
                         ::testing::Values(Damage::NotADatabase, Damage::BrokenHeader, Damage::BrokenPage, Damage::Truncated,
                                           Damage::KeyOutOfOrder, Damage::NewerFormat, Damage::WrongTable,
                                           Damage::Emptied),
                         [](const auto& info) {
                           // The names appear in the test's full name, where they can be used as a
                           // filter. Truncated is the one value that reaches the default.
                           switch (info.param) {
                             case Damage::NotADatabase: return "NotADatabase";
                             case Damage::BrokenHeader: return "BrokenHeader";
                             case Damage::BrokenPage: return "BrokenPage";
                             case Damage::KeyOutOfOrder: return "KeyOutOfOrder";
                             case Damage::NewerFormat: return "NewerFormat";
                             case Damage::WrongTable: return "WrongTable";
                             case Damage::Emptied: return "Emptied";
                             default: return "Truncated";
                           }
                         });

TEST_F(KeyValueStoreTest, ADamagedStoreComesBackFromItsLastGoodCopy) {
  {
    KeyValueStore store(file);
    store.Set("STAREASY", "3,2,1");
    store.Backup();  // a level completed
    // This value is newer than the copy, so reading 3,2,1 below proves that the copy was used and
    // the damaged file was not read.
    store.Set("STAREASY", "3,3,1");  // the next result, not yet in a copy
    store.Flush();
  }
  // The store above is closed by now, so nothing can write the header back over these 16 bytes.
  Overwrite(file, 0, std::string(16, '\xa5'));
  KeyValueStore store(file);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("damaged"));
  EXPECT_THAT(errors[0], HasSubstr("restored the last good copy"));
  EXPECT_EQ(store.Get("STAREASY"), "3,2,1");  // at most the last result is lost
  EXPECT_EQ(SetAside(folder, "store.sqlite3.damaged-").size(), 1u);
}

TEST_F(KeyValueStoreTest, ADamagedCopyIsNotRestored) {
  {
    KeyValueStore store(file);
    store.Set("STAREASY", "3,2,1");
    store.Backup();
  }
  WriteFile(file, "not a database");
  // With both files unreadable there is nothing to restore, and the store must start empty instead
  // of failing to open.
  WriteFile(file.string() + ".backup", "not a database either");
  KeyValueStore store(file);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("damaged too"));
  EXPECT_THAT(errors[0], HasSubstr("starting an empty store"));
  EXPECT_EQ(store.Get("STAREASY"), "");
  store.Set("MUSIC", "yes");
}

TEST_F(KeyValueStoreTest, AFileThatOpensReadOnlyIsSetAsideAndTheGameStarts) {
  // The skip is needed because root could write to the file anyway, and nothing would be reported.
  if (geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
  {
    KeyValueStore store(file);
    store.Set("kept", "1");
    store.Backup();
  }
  // Only the file is read-only. The folder stays writable, so the file can still be renamed and a
  // new one put in its place.
  fs::permissions(file, fs::perms::owner_read);
  KeyValueStore store(file);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("read-only"));
  // The value comes through from before, and the Set after it must succeed: a StoreError there
  // would fail the test.
  EXPECT_EQ(store.Get("kept"), "1");
  store.Set("new", "2");
}

TEST_F(KeyValueStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
  WriteFile(file, "first junk, not a database");
  { KeyValueStore store(file); }
  { KeyValueStore store(file); store.Set("a", "1"); }
  WriteFile(file, "second junk, not a database");
  // Leftover companions of the healthy store would belong to no part of the new junk, and if set
  // aside with it they would be counted below. Removing a file that is not there is no error.
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  { KeyValueStore store(file); }
  // The openings follow each other quickly, so a name built from the second alone could repeat;
  // two files here mean that the first was not overwritten.
  EXPECT_EQ(SetAside(folder, "damaged-").size(), 2u);
}

TEST_F(KeyValueStoreTest, FolderThatCannotBeCreatedIsReportedAndThrown) {
  // A regular file stands where a folder is needed. That stops root too, so this test needs no
  // skip.
  WriteFile(folder / "plainfile", "x");
  const fs::path impossible = folder / "plainfile" / "store.sqlite3";
  EXPECT_THROW(KeyValueStore store(impossible), StoreError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(impossible.string()));
}

TEST_F(KeyValueStoreTest, ReadOnlyFolderMakesWritingThrow) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
  { KeyValueStore store(file); store.Set("kept", "1"); }
  fs::permissions(file, fs::perms::owner_read);
  // Read and execute still let the folder be listed and entered, but no file can be created in it,
  // such as the log that writing needs.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // Opening and writing are in one block because either of them may be the one to throw.
  EXPECT_THROW(
      {
        KeyValueStore store(file);
        store.Set("new", "2");
      },
      StoreError);
  EXPECT_FALSE(errors.empty());
}

// A full disk, made real for one child process by its file-size limit.
TEST_F(KeyValueStoreTest, FullDiskMakesSetThrowAndKeepsEarlierValues) {
  constexpr rlim_t kFileSizeLimit = 64 * 1024;  // bytes
  // The limit cannot be raised again by an ordinary process, so it is set in a child and the test
  // process keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The code starts as unexpected failure and changes only when the large Set returns or throws
    // StoreError; other exceptions leave it at 2.
    int outcome = 2;
    try {
      KeyValueStore store(file);
      store.Set("kept", "1");
      // The small value is flushed before the limit applies, so it is in the database file
      // whatever happens to the large one.
      store.Flush();
      signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing the process
      const rlimit limit{kFileSizeLimit, kFileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        // The value is 1 MiB, sixteen times the 64 KiB limit, so it cannot fit in either the log
        // or the database.
        store.Set("big", std::string(1 << 20, 'b'));
        outcome = 1;  // a failed write reported as success
      } catch (const StoreError&) {
        outcome = 0;
      }
    } catch (...) {
    }
    // _exit leaves without running exit handlers or flushing buffers copied from the parent, so
    // the child does not repeat the test program's output or clean-up.
    _exit(outcome);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: Set returned although nothing was written; 2: unexpected failure";
  // The parent opens the files the failed write left behind: the earlier value must be there, and
  // no part of the large one.
  KeyValueStore store(file);
  EXPECT_EQ(store.Get("kept"), "1");
  EXPECT_EQ(store.Get("big"), "");
}

// A child stores numbered values and sends each number through a pipe once its Set has returned,
// until it is killed at a random moment. The parent notes the last number received and finally
// looks for every value up to it. A value stored but not yet announced may be present or not;
// neither is a failure.
TEST_F(KeyValueStoreTest, KilledWriterNeverLosesAValueWhoseSetHadReturned) {
  constexpr int kRounds = 10;
  constexpr int kLongestLifeMs = 30;
  // Key and value both follow from the round and number, so the parent can work out what to expect
  // without receiving any text.
  const auto keyOf = [](int round, uint32_t i) { return "r" + std::to_string(round) + "_key_" + std::to_string(i); };
  const auto valueOf = [](int round, uint32_t i) {
    return "value " + std::to_string(round) + "/" + std::to_string(i) + std::string(200, '.');
  };
  std::mt19937 random(std::random_device{}());
  // -1 means that nothing was acknowledged, and the final loop then checks nothing for that round.
  std::vector<int64_t> lastAcknowledged(kRounds, -1);

  for (int round = 0; round < kRounds; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      try {
        KeyValueStore store(file);
        for (uint32_t i = 0;; ++i) {
          store.Set(keyOf(round, i), valueOf(round, i));
          // The number goes out only after Set has returned, so the pipe can never be ahead of the
          // store. Four bytes are written to a pipe in one piece, so a kill cannot leave half a
          // number.
          if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
        }
      } catch (...) {
        _exit(3);
      }
    }
    // The parent must close its copy of the writing end, or the reading loop after the kill would
    // wait for ever and never see the end of the pipe.
    close(acks[1]);
    uint32_t acked = 0;
    // Even rounds kill a writer that is already writing; odd ones may catch it still opening the file.
    if (round % 2 == 0 && read(acks[0], &acked, sizeof acked) == sizeof acked) lastAcknowledged[round] = acked;
    // The pause is between 0 and 30,000 microseconds, so the kill lands at a different point of
    // the work each time.
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int>(0, kLongestLifeMs * 1000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting first makes sure that the writer is gone, so the numbers still in the pipe are final
    // when they are read and the next round has the file to itself.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with code " << WEXITSTATUS(status);
    while (read(acks[0], &acked, sizeof acked) == sizeof acked) lastAcknowledged[round] = acked;
    close(acks[0]);
  }

  // All rounds share one file, so this also checks that later kills did not harm earlier rounds.
  // If the last number was 5, the values 0 to 5 are checked and the message says "of 6".
  KeyValueStore store(file);
  for (int round = 0; round < kRounds; ++round)
    for (int64_t i = 0; i <= lastAcknowledged[round]; ++i)
      ASSERT_EQ(store.Get(keyOf(round, static_cast<uint32_t>(i))), valueOf(round, static_cast<uint32_t>(i)))
          << "round " << round << " lost value " << i << " of " << lastAcknowledged[round] + 1;
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST(KeyValueStorePath, DataFolderVariableChoosesTheFolder) {
  const char* previous = std::getenv("NUBBO_DATA_DIR");
  const std::string saved = previous ? previous : "";
  // The folder need not exist, since only the path is compared and no store is opened.
  setenv("NUBBO_DATA_DIR", "/some/where", 1);
  EXPECT_EQ(KeyValueStore::DefaultPath(kApp), fs::path("/some/where/store.sqlite3"));
  if (previous) {
    setenv("NUBBO_DATA_DIR", saved.c_str(), 1);
  } else {
    unsetenv("NUBBO_DATA_DIR");
  }
}

}  // namespace
