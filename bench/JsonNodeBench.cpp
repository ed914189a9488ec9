// A text table read as the game reads it: parsed, then every entry looked up by
// its key. The time per entry stays the same from a thousand texts to a hundred thousand.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/JsonNode.h"

namespace {

std::string TextsTable(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i)
    text += (i ? ",\n" : "\n") + std::string("\"TEXT_") + std::to_string(i) + R"(": {"Text": {"EN": "Hello", "ES": "Hola"}})";
  return text + "\n}";
}

void BM_TextsTableByKey(benchmark::State& state) {
  const std::string text = TextsTable(int(state.range(0)));
  for (auto _ : state) {
    const engine::JsonNode table = engine::JsonNode::Parse(text, "Texts.json");
    size_t found = 0;
    for (const std::string& id : table.Keys()) found += table[id]["Text"]["EN"].Text().has_value();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextsTableByKey)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
