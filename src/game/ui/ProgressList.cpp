/*
 * Reads comma-joined number lists leniently, so that a malformed entry costs only its own value.
 * Entry and Sum work on the numbers from Parse, while EntryText walks the raw text to return an
 * entry unconverted.
 */
#include "game/ui/ProgressList.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace game {

std::vector<int> ProgressList::Parse(std::string_view list) {
  std::vector<int> values;
  // Without this exit an empty list would parse as one entry of 0.
  if (list.empty()) return values;
  size_t start = 0;
  while (true) {
    const size_t end = list.find(',', start);
    const std::string_view entry = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    int value = 0;
    const auto [ptr, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // The number must fill the whole entry: "3,,2x,4" gives 3, 0, 0, 4, so later entries keep
    // their index.
    values.push_back(error == std::errc{} && ptr == entry.data() + entry.size() ? value : 0);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return values;
}

int ProgressList::Entry(std::string_view list, int index) {
  const std::vector<int> values = Parse(list);
  return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : 0;
}

std::string ProgressList::EntryText(std::string_view list, int index) {
  size_t start = 0;
  // Each pass steps over one comma: for index 2 of "5,7,9" start goes 0, 2, 4.
  for (int i = 0; i < index; ++i) {
    start = list.find(',', start);
    if (start == std::string_view::npos) return "";
    ++start;
  }
  if (list.empty()) return "";
  // For the last entry find returns npos; the length is then still larger than the rest, and
  // substr cuts it at the end.
  return std::string(list.substr(start, list.find(',', start) - start));
}

int ProgressList::Sum(std::string_view list, int count) {
  const std::vector<int> values = Parse(list);
  const size_t n = count < 0 ? values.size() : std::min(values.size(), size_t(count));
  return std::accumulate(values.begin(), values.begin() + std::ptrdiff_t(n), 0);
}

std::string ProgressList::DifficultySuffix(std::string_view storedDifficulty) {
  return storedDifficulty == "milky" ? "EASY" : "HARD";
}

}  // namespace game
