// level_report [LEVEL|FIRST-LAST ...] [--threads N] [--exact]: the level report's table;
// exit status 1 when a level misses a figure of its world, 2 for bad arguments
// or data.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelReport.h"
#include "engine/core/Log.h"

namespace {

constexpr int kKeptMemoryBytes = 1 << 30;
constexpr int kLargestHeapBlockBytes = 32 << 20;

int Number(const std::string& text) {
  size_t used = 0;
  const int n = std::stoi(text, &used);
  if (used != text.size()) throw std::invalid_argument(text);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> ids;
  unsigned threads = 0;
  bool exact = false;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--threads" && i + 1 < argc) {
        threads = unsigned(Number(argv[++i]));
      } else if (arg == "--exact") {
        exact = true;
      } else if (arg == "--help" || arg == "-h") {
        std::puts("usage: level-report [LEVEL|FIRST-LAST ...] [--threads N] [--exact]\n"
                  "Plays every level (or the ones named) headless and prints the level report;\n"
                  "exits 1 when any level misses a figure of its world. A run with a moved touch\n"
                  "that comes back to the solution run's exact state counts as finishing as it\n"
                  "does; --exact plays every run to its end instead.");
        return 0;
      } else {
        const size_t dash = arg.find('-');
        const int first = Number(arg.substr(0, dash));
        const int last = dash == std::string::npos ? first : Number(arg.substr(dash + 1));
        if (first < 1 || last > 50 || first > last) throw std::invalid_argument(arg);
        for (int id = first; id <= last; ++id) ids.push_back(id);
      }
    }
  } catch (const std::exception&) {
    std::fputs("level-report: levels are numbers from 1 to 50 or ranges like 16-30 (try --help)\n", stderr);
    return 2;
  }
  // Thousands of worlds are built and freed on every core at once; handing their
  // memory back to the system after each one makes the threads queue for it.
  mallopt(M_TRIM_THRESHOLD, kKeptMemoryBytes);
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlockBytes);
  try {
    // The game's own lines (sign-in answers and the like) would bury the table.
    engine::Log::SetSink([](std::string_view) {});
    const engine::Resources resources = engine::Resources::Default(argc > 0 ? argv[0] : nullptr);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<app::LevelReport::Level> levels = app::LevelReport::GameLevels(resources, ids);
    const std::vector<app::LevelReport::Figures> figures = app::LevelReport::Measure(resources, levels, threads, exact);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fputs(app::LevelReport::Table(figures).c_str(), stdout);
    std::printf("Measured in %.1f s.\n", seconds);
    for (const auto& f : figures)
      if (!f.misses.empty()) return 1;
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level-report: error: %s\n", e.what());
    return 2;
  }
}
