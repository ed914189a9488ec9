/*
 * Compares the container's active page with the world last applied on each Update and restyles the
 * scene when they differ. The level buttons are dressed once, on the first Update, each for its
 * own page; the shared objects are dressed again on page changes. Both paths take their data from
 * Menu, which reads the worlds file on first use and keeps the nodes.
 */
#include "game/ui/MenuWorldLook.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/ui/MenuLevelContainer.h"
#include "game/world/WorldLook.h"

namespace game {

namespace {

// A button's normal sprite wins over a SpriteRenderer on the same object, the same order Swap
// writes in. The static empty string gives the returned reference something lasting to point to.
const std::string& SpriteOf(engine::GameObject& object) {
  static const std::string none;
  if (auto* button = object.GetComponent<engine::UIButton>()) return button->NormalSprite();
  auto* sprite = object.GetComponent<engine::SpriteRenderer>();
  return sprite ? sprite->Sprite() : none;
}

}  // namespace

void MenuWorldLook::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("worldsFile", worldsFile);
  visitor.Field("backdrop", backdrop);
  visitor.Field("inked", inked);
  visitor.Field("accented", accented);
}

void MenuWorldLook::Start() {
  container = &RequireWithTag<MenuLevelContainer>("LevelContainer", "MenuLevelContainer");
  // Recorded before the first swap, because the "sprites" tables are keyed by the scene's own
  // picture names; a name already swapped would miss its key.
  for (const engine::ObjectRef& object : accented)
    if (object) accents.push_back({object, SpriteOf(*object.Get())});
}

const engine::JsonNode& MenuWorldLook::Menu(int which) {
  // Pages() is 0 until the container has counted its pages, so the entries are read on demand and
  // not in Start. Once filled, the list does not grow, which keeps returned references valid.
  if (menus.empty())
    for (int w = 1; w <= container->Pages(); ++w) menus.push_back(WorldLook::ReadEntry(world(), worldsFile, w)["menu"]);
  return menus.at(size_t(which - 1));
}

void MenuWorldLook::Update() {
  if (!buttonsDressed) DressLevelButtons();
  if (container->ActivePage() != shownWorld) Apply(container->ActivePage());
}

void MenuWorldLook::DressLevelButtons() {
  buttonsDressed = true;
  for (int levelId = 1; levelId <= MenuLevelContainer::kLastLevel; ++levelId) {
    engine::GameObject* button = container->LevelButton(levelId);
    if (!button) continue;
    // Integer division groups the ids by page: level 15 gives 14 / 15 + 1 = 1, level 16 gives 2
    // and level 50 gives 4.
    const int page = (levelId - 1) / MenuLevelContainer::kLevelsPerPage + 1;
    Swap({button, SpriteOf(*button)}, Menu(page)["sprites"]);
  }
}

void MenuWorldLook::Swap(const Accent& accent, const engine::JsonNode& sprites) {
  engine::GameObject* object = accent.object.Get();
  if (!object) return;
  // A sprite the world does not list falls back to the scene's own, which also undoes the swap of
  // the world shown before.
  const std::string sprite = sprites[accent.sprite].Text().value_or(accent.sprite);
  if (auto* button = object->GetComponent<engine::UIButton>()) button->SetNormalSprite(sprite);
  else if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(sprite);
}

void MenuWorldLook::Apply(int which) {
  const engine::JsonNode& menu = Menu(which);
  shownWorld = which;
  const auto colour = [&](const char* key) {
    engine::Color c;
    const std::string text = menu[key].Text().value_or("");
    if (!engine::Color::FromHex(text, c))
      FailData("world " + std::to_string(which) + " menu: bad " + key + " colour \"" + text + "\"");
    return c;
  };
  if (engine::Camera* camera = world().Render().MainCamera()) camera->backgroundColor = colour("background");
  if (engine::GameObject* sky = backdrop.Get())
    if (auto* sprite = sky->GetComponent<engine::SpriteRenderer>())
      sprite->SetSprite(menu["backdrop"].Text().value_or(sprite->Sprite()));
  const engine::Color ink = colour("ink");
  for (const engine::ObjectRef& object : inked)
    if (object)
      if (auto* label = object->GetComponent<engine::TextLabel>()) label->SetColor(ink);
  for (const Accent& accent : accents) Swap(accent, menu["sprites"]);
}

}  // namespace game
