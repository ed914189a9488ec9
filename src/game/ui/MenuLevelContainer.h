#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/core/Base.h"

namespace engine {
class UIButton;
}

namespace game {

class JSONManager;
class Parameters;
class PlatformManager;

// The level selection grid (tag "LevelContainer"): one page per world of the
// level table, 15 buttons a page in three rows of five, made from the template
// `levelButton` (a UIButton with a MenuButton and the children "Label",
// "Star1" … "Star3", "Candy" and "Padlock", whose own child "Label" shows the
// stars a locked level needs). Stars and candy show the current difficulty's
// progress; a level whose star threshold ("UNLOCK") the total has not reached
// is locked (not interactable) unless `allUnlocked` is set.
//
// Pages lie `pageMargin` apart along x in world units; paging scrolls the
// container at `moveSpeed`, ignores requests while it scrolls and keeps the
// paging buttons (tags "LeftButton", "RightButton") interactable only where
// there is a page to go to. It opens on the page of the last level played.
class MenuLevelContainer : public Base {
 public:
  static constexpr int kLevelsPerPage = 15;
  static constexpr int kColumns = 5;
  static constexpr int kRows = 3;
  static constexpr int kLastLevel = 50;
  static constexpr float kButtonScale = 0.0011f;
  static constexpr float kColumnOffsets[kColumns] = {-0.7f, -0.35f, 0, 0.35f, 0.7f};  // world units
  static constexpr float kRowOffsets[kRows] = {0.35f, 0, -0.35f};                     // top to bottom
  static constexpr const char* kStarOn = "ui/StarOn";
  // On a tall canvas the page stands upright: three columns of five rows of
  // bigger buttons, under the world's name (kept clear above the first row).
  static constexpr int kTallColumns = 3;
  static constexpr int kTallRows = 5;
  static constexpr float kTallButtonScale = 0.0015f;
  static constexpr float kTallColumnOffsets[kTallColumns] = {-0.55f, 0, 0.55f};
  static constexpr float kTallRowOffsets[kTallRows] = {0.62f, 0.12f, -0.38f, -0.88f, -1.38f};

  // --- scene data ---
  engine::PrefabRef levelButton;
  float pageMargin = 3.0f;  // world units between pages
  float moveSpeed = 10.0f;  // world units per second

  std::string_view TypeName() const override { return "MenuLevelContainer"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  void PageRight(bool instantMove);
  void PageLeft();

  void InitReferences();
  void InitLevels();
  void CreatePage(int page);
  void CreateLevel(engine::Vec3 position);
  void Reposition();
  void UpdateMovement();

  int ActivePage() const { return activePage; }
  int Pages() const { return pages; }
  bool Moving() const { return move; }
  int TotalStars() const { return totalStars; }
  const std::string& DifficultyStr() const { return difficultyStr; }
  // The button made for level `levelId`, or nullptr.
  engine::GameObject* LevelButton(int levelId) const;
  // The button the keyboard focus starts on.
  engine::UIButton* NextToPlay() const;

 private:
  void SetButtonInteractable(const engine::ObjectRef& button, bool interactable) const;
  // Puts every button where the canvas's shape wants it.
  void PlaceButtons(bool tall);

  engine::Ref<Parameters> parameters;
  engine::Ref<JSONManager> jsonManager;
  engine::Ref<PlatformManager> platformManager;
  engine::ObjectRef leftButton, rightButton;
  int level = 0;
  int activePage = 1;
  int pages = 0;
  bool move = false;
  engine::Vec3 targetPosition;
  int totalStars = 0;
  std::string difficultyStr = "HARD";
  std::vector<engine::ObjectRef> buttons;  // index level id − 1
  bool tallLayout = false;
};

}  // namespace game
