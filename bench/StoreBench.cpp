// Throughput of the persistent store (every Set a durable commit) and of reading
// and parsing a data table the size of the game's largest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/JsonNode.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// KeyOf wraps its index at this count, so KeyOf(100) is KEY0 again. The store therefore stops
// growing after 100 writes, and longer runs measure overwriting.
constexpr int kDistinctKeys = 100;
constexpr size_t kTableBytes = 50 * 1024;  // about the size of the texts table in both languages

struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable buffer; the string then holds the
    // real folder name.
    std::string pattern = (fs::temp_directory_path() / "nubbo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
  }
  ~TempFolder() {
    // With an error_code, remove_all reports failure instead of throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::string KeyOf(int i) { return "KEY" + std::to_string(i % kDistinctKeys); }

// A progress list of 50 entries, as the game stores them.
std::string ProgressList() {
  std::string list;
  for (int i = 0; i < 50; ++i) {
    // The comma goes before each entry but the first, giving 1000,1037 up to 2813: 50 four-digit
    // numbers and 49 commas, 249 characters.
    if (i) list += ',';
    list += std::to_string(1000 + i * 37);
  }
  return list;
}

// Texts keyed by id, each with an English and a Spanish line.
std::string TextsTable() {
  std::string text = "{\n";
  // The size is checked before an entry is added, so the table ends on a whole entry, slightly
  // past kTableBytes.
  for (int i = 0; text.size() < kTableBytes; ++i) {
    if (i) text += ",\n";
    // The accented letters are written as UTF-8 bytes. A hex escape runs on through any hex
    // digits, so the letter after one must not be a to f.
    text += "  \"TextId" + std::to_string(i) + "\": {\"Text\": {\"EN\": \"Tap to jump, hold to jump higher " +
            std::to_string(i) + "\", \"ES\": \"Toca para saltar, mant\xc3\xa9n para saltar m\xc3\xa1s alto " +
            std::to_string(i) + "\"}}";
  }
  return text + "\n}\n";
}

void BM_StoreSet(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it: the database is closed before its
  // folder is removed.
  TempFolder folder;
  engine::KeyValueStore store(folder.path / "store.sqlite3");
  const std::string value = state.range(0) == 0 ? "yes" : ProgressList();
  int i = 0;
  for (auto _ : state) store.Set(KeyOf(i++), value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSet)->Arg(0)->Arg(1)->ArgName("progressList");

void BM_StoreGet(benchmark::State& state) {
  TempFolder folder;
  engine::KeyValueStore store(folder.path / "store.sqlite3");
  // Fill every key first, so that each Get below finds a stored value.
  for (int i = 0; i < kDistinctKeys; ++i) store.Set(KeyOf(i), ProgressList());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.Get(KeyOf(i++)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGet);

void BM_JsonParseTable(benchmark::State& state) {
  const std::string text = TextsTable();
  for (auto _ : state) benchmark::DoNotOptimize(engine::JsonNode::Parse(text, "data/Texts.json"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseTable);

void BM_ResourceReadAndParseTable(benchmark::State& state) {
  TempFolder folder;
  fs::create_directories(folder.path / "data");
  const std::string text = TextsTable();
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the first read.
  std::ofstream(folder.path / "data" / "Texts.json", std::ios::binary) << text;
  const engine::Resources resources({folder.path});
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::JsonNode::Parse(resources.ReadText("data/Texts.json"), "data/Texts.json"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ResourceReadAndParseTable);

void BM_JsonLookupText(benchmark::State& state) {
  const engine::JsonNode texts = engine::JsonNode::Parse(TextsTable(), "data/Texts.json");
  int i = 0;
  // Ids 0 to 99 all exist, because a table of this size holds over 300 entries.
  for (auto _ : state)
    benchmark::DoNotOptimize(texts["TextId" + std::to_string(i++ % 100)]["Text"]["ES"].Text());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JsonLookupText);

}  // namespace
