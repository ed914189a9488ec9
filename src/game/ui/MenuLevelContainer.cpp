/*
 * Builds the pages of level buttons from a template, shows each level as locked or with its stars
 * and candy, and slides the whole container sideways to change page. Start builds the buttons,
 * lays them out for a tall canvas if needed, jumps to the page of the current level and then sets
 * the arrows and the focus. From then on Update switches the layout when the canvas changes shape
 * and carries on a slide that PageLeft or PageRight has begun, with activePage, targetPosition and
 * move as their shared state.
 */
#include "game/ui/MenuLevelContainer.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/MenuButton.h"
#include "game/ui/ProgressList.h"

namespace game {

namespace {

engine::GameObject* Child(engine::GameObject& parent, std::string_view name) {
  engine::Transform* child = parent.transform().Find(name);
  return child ? &child->gameObject() : nullptr;
}

void DestroyChild(engine::GameObject& parent, std::string_view name) {
  if (engine::GameObject* child = Child(parent, name)) parent.world().Destroy(*child);
}

// The path may name a grandchild, as "Padlock/Label" does, so this relies on Find following
// slashes.
void SetChildText(engine::GameObject& parent, std::string_view path, const std::string& text) {
  if (engine::GameObject* child = Child(parent, path))
    if (auto* label = child->GetComponent<engine::TextLabel>()) label->SetText(text);
}

}  // namespace

void MenuLevelContainer::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("levelButton", levelButton);
  visitor.Field("pageMargin", pageMargin);
  visitor.Field("moveSpeed", moveSpeed);
}

void MenuLevelContainer::Start() {
  InitReferences();
  InitLevels();
  if (auto* canvas = engine::UICanvas::Find(*this); canvas && canvas->IsTall()) PlaceButtons(true);
  Reposition();
  // Must come after Reposition, which can change activePage. If page 1 is also the last page, both
  // arrows go off.
  if (activePage == 1) SetButtonInteractable(leftButton, false);
  if (activePage == pages) SetButtonInteractable(rightButton, false);
  if (auto* canvas = engine::UICanvas::Find(*this)) canvas->SetPreferredFocus(NextToPlay());
}

engine::UIButton* MenuLevelContainer::NextToPlay() const {
  // The level after the last one played, else that one, else the first.
  const int played = parameters->GetLevelId();
  // After level 7 the order is 8, 7, 1. A locked level is passed over because CreateLevel has made
  // its button not interactable.
  for (int levelId : {played + 1, played, 1}) {
    engine::GameObject* button = levelId >= 1 ? LevelButton(levelId) : nullptr;
    auto* widget = button ? button->GetComponent<engine::UIButton>() : nullptr;
    if (widget && widget->Interactable()) return widget;
  }
  return nullptr;
}

void MenuLevelContainer::InitReferences() {
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  // The arrows are optional: SetButtonInteractable skips one that isn't found.
  leftButton = world().FindWithTag("LeftButton");
  rightButton = world().FindWithTag("RightButton");
}

void MenuLevelContainer::InitLevels() {
  if (levelButton.Empty()) FailData("levelButton is not set");
  // On easy the keys read below become "STAREASY" and "CANDYEASY", so the suffix must be set
  // before the sum and the pages. "UNLOCK" takes no suffix and serves both difficulties.
  if (platformManager->GetValue("DIFFICULTY") == "milky") difficultyStr = "EASY";
  // The total has to be ready before the first button is made, because CreateLevel compares it
  // with each level's threshold.
  totalStars = ProgressList::Sum(platformManager->GetValue("STAR" + difficultyStr));
  pages = int(jsonManager->levels.Size());
  for (int page = 1; page <= pages; ++page) CreatePage(page);
}

void MenuLevelContainer::CreatePage(int page) {
  const engine::Vec3 origin = transform().Position();
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      // Counts on from page to page, row by row, and also goes up for slots past kLastLevel, which
      // get no button.
      ++level;
      // Page 1 starts at the container's own position and page 3 two page margins further along x.
      const engine::Vec3 position{origin.x + float(page - 1) * pageMargin + kColumnOffsets[column],
                                  origin.y + kRowOffsets[row], 0};
      if (level <= kLastLevel) CreateLevel(position);
    }
}

void MenuLevelContainer::CreateLevel(engine::Vec3 position) {
  engine::GameObject& button =
      world().Instantiate(levelButton, position, engine::Quat::Identity(), &transform());
  button.transform().SetLocalScale({kButtonScale, kButtonScale, 1});
  if (auto* menuButton = button.GetComponent<MenuButton>()) menuButton->levelId = level;
  buttons.resize(size_t(level));
  // Level 1 sits at index 0, so LevelButton(7) reads index 6.
  buttons[size_t(level - 1)] = &button;

  // Two digits: "07", "15".
  const std::string levelText = (level < 10 ? "0" : "") + std::to_string(level);
  const int index = level - 1;
  const int stars = ProgressList::Entry(platformManager->GetValue("STAR" + difficultyStr), index);
  const bool candyFound = ProgressList::EntryText(platformManager->GetValue("CANDY" + difficultyStr), index) == "1";
  const int threshold = ProgressList::Entry(platformManager->GetValue("UNLOCK"), index);
  // With a threshold of 20, a total of 19 stars keeps the level locked and 20 opens it;
  // allUnlocked overrides the threshold.
  const bool locked = totalStars < threshold && !parameters->allUnlocked;

  // A locked button loses the parts of an open one and shows its threshold on the padlock. The
  // return keeps the code below from destroying that padlock.
  if (locked) {
    if (auto* toolkitButton = button.GetComponent<engine::UIButton>()) toolkitButton->SetInteractable(false);
    for (const char* part : {"Label", "StarTray", "Star1", "Star2", "Star3", "Candy"}) DestroyChild(button, part);
    SetChildText(button, "Padlock/Label", std::to_string(threshold));
    return;
  }
  SetChildText(button, "Label", levelText);
  const char* starNames[] = {"Star1", "Star2", "Star3"};
  // With 2 stars the first two sprites are switched on and the third keeps the look it has in the
  // template.
  for (int star = 0; star < 3; ++star)
    if (stars > star)
      if (engine::GameObject* child = Child(button, starNames[star]))
        if (auto* sprite = child->GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(kStarOn);
  if (!candyFound) DestroyChild(button, "Candy");
  DestroyChild(button, "Padlock");
}

void MenuLevelContainer::Reposition() {
  const int levelId = parameters->GetLevelId();
  if (levelId == 0) return;
  // Rounding up and taking one off keeps the last level of a page on that page: if a page held 10
  // levels, level 10 would give 0 turns and level 11 would give 1.
  const int turns = int(std::ceil(float(levelId) / float(kLevelsPerPage))) - 1;
  // An instant turn never sets move, so several can follow each other within one call.
  for (int i = 0; i < turns; ++i) PageRight(true);
}

void MenuLevelContainer::PageRight(bool instantMove) {
  // A turn asked for during a slide is dropped, so targetPosition stays fixed until it is reached.
  if (move) return;
  const engine::Vec3 position = transform().Position();
  // This path doesn't compare activePage with pages before moving, so the caller must keep the
  // number of turns in range.
  if (instantMove) {
    targetPosition = {position.x - pageMargin, position.y, position.z};
    transform().SetPosition(targetPosition);
    activePage += 1;
    if (activePage == pages) SetButtonInteractable(rightButton, false);
    return;
  }
  if (activePage >= pages) return;
  targetPosition = {position.x - pageMargin, position.y, position.z};
  // The page number changes as the slide begins; the arrows follow only when it ends, in
  // UpdateMovement.
  activePage += 1;
  move = true;
}

void MenuLevelContainer::PageLeft() {
  if (move || activePage < 2) return;
  const engine::Vec3 position = transform().Position();
  targetPosition = {position.x + pageMargin, position.y, position.z};
  activePage -= 1;
  move = true;
}

void MenuLevelContainer::Update() {
  // May also happen during a slide, since PlaceButtons works from the container's present
  // position.
  if (auto* canvas = engine::UICanvas::Find(*this); canvas && canvas->IsTall() != tallLayout) PlaceButtons(!tallLayout);
  if (move) UpdateMovement();
}

void MenuLevelContainer::PlaceButtons(bool tall) {
  tallLayout = tall;
  const int columns = tall ? kTallColumns : kColumns;
  const float scale = tall ? kTallButtonScale : kButtonScale;
  const engine::Vec3 origin = transform().Position();
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* button = buttons[i].Get();
    if (!button) continue;
    // Page and slot don't depend on the layout, so a level stays on its page when the shape
    // changes. Only row and column differ: slot 7 is row 1, column 2 with five columns, but row 2,
    // column 1 with three.
    const int page = int(i) / kLevelsPerPage, slot = int(i) % kLevelsPerPage;
    const int row = slot / columns, column = slot % columns;
    const float x = tall ? kTallColumnOffsets[column] : kColumnOffsets[column];
    const float y = tall ? kTallRowOffsets[row] : kRowOffsets[row];
    const engine::Vec3 at{origin.x + float(page) * pageMargin + x, origin.y + y, 0};
    // The target is worked out in world space from the container's position and then made local,
    // so the buttons keep their place within the container wherever it has slid to.
    button->transform().SetLocalPosition(transform().InverseTransformPoint(at));
    button->transform().SetLocalScale({scale, scale, 1});
  }
}

void MenuLevelContainer::UpdateMovement() {
  const engine::Vec3 position = transform().Position();
  // The step is capped at the target, so the position ends exactly on it and the equality test
  // below can succeed. Scaling by deltaTime keeps the speed independent of the frame rate.
  const engine::Vec3 next = engine::Vec3::MoveTowards(position, targetPosition, moveSpeed * world().time.deltaTime);
  transform().SetPosition(next);
  if (!(next == targetPosition)) return;
  SetButtonInteractable(leftButton, activePage != 1);
  SetButtonInteractable(rightButton, activePage != pages);
  move = false;
}

void MenuLevelContainer::SetButtonInteractable(const engine::ObjectRef& button, bool interactable) const {
  if (!button) return;
  if (auto* toolkitButton = button->GetComponent<engine::UIButton>()) toolkitButton->SetInteractable(interactable);
}

engine::GameObject* MenuLevelContainer::LevelButton(int levelId) const {
  // An id outside the built levels gives null. The test against 1 comes first because a negative
  // id would turn into a huge number in the unsigned cast.
  if (levelId < 1 || size_t(levelId) > buttons.size()) return nullptr;
  return buttons[size_t(levelId - 1)].Get();
}

}  // namespace game
