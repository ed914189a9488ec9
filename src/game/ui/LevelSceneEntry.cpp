#include "game/ui/LevelSceneEntry.h"

#include <charconv>

#include "game/core/Parameters.h"
#include "game/ui/ActionManager.h"

namespace game {

int LevelSceneEntry::LevelIdOf(std::string_view sceneName) {
  constexpr std::string_view kPrefix = "Level";
  if (!sceneName.starts_with(kPrefix) || sceneName.size() != kPrefix.size() + 2) return 0;
  int id = 0;
  const std::string_view digits = sceneName.substr(kPrefix.size());
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  return error == std::errc{} && end == digits.data() + digits.size() ? id : 0;
}

void LevelSceneEntry::Awake() {
  Parameters& parameters = RequireWithTag<Parameters>("Parameters", "Parameters");
  if (parameters.GetLevelId() != 0) return;
  int levelId = LevelIdOf(world().SceneName());
  // A test or draft map started on its own ("--scene TestLevel") plays with the
  // first level's row of the level table.
  if (levelId == 0) levelId = kDraftLevelId;
  RequireWithTag<ActionManager>("ActionManager", "ActionManager").SetLevel(levelId);
}

}  // namespace game
