#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Reading the stored progress lists ("STAREASY", "UNLOCK", ...: decimal
// integers joined by ","; entry id − 1 for level id) for the menus. The lists
// are written by the game itself; an entry that is not a number counts as 0
// and a missing one reads as 0.
class ProgressList {
 public:
  static std::vector<int> Parse(std::string_view list);
  // Entry `index` (0-based).
  static int Entry(std::string_view list, int index);
  // Entry `index` as stored ("" when the list is shorter).
  static std::string EntryText(std::string_view list, int index);
  // The sum of the first `count` entries (all of them when count < 0).
  static int Sum(std::string_view list, int count = -1);
  // "EASY" when the stored difficulty is exactly "milky", else "HARD".
  static std::string DifficultySuffix(std::string_view storedDifficulty);
};

}  // namespace game
