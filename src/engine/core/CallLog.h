#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// The logs that headless backends and scripted services keep of what was
// asked of them keep only their newest entries, so that a long headless run
// (a soak, a replay of hours) stays flat in memory. Tests look at what a few
// frames did; thousands of entries are plenty.
inline constexpr std::size_t kCallLogLimit = 4096;

// Appends `entry`; past `limit` entries the oldest half goes.
template <class T>
void AppendToCallLog(std::vector<T>& log, T entry, std::size_t limit = kCallLogLimit) {
  if (log.size() >= limit) log.erase(log.begin(), log.begin() + std::ptrdiff_t(log.size() - limit / 2));
  log.push_back(std::move(entry));
}

}  // namespace engine
