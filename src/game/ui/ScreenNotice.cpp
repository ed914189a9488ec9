/*
 * Builds the notice in code as a panel with a text child under the scene's canvas, then lets it
 * time itself out in Update. Both objects are created dormant and woken together once their
 * components are set up.
 */
#include "game/ui/ScreenNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UICanvas.h"

namespace game {

namespace {
constexpr const char* kPanelSprite = "ui/NoticeBar";
constexpr float kPanelWidth = 1180, kPanelHeight = 64;  // reference pixels
constexpr engine::Color kTextColor{0.17f, 0.11f, 0.2f, 1};
}  // namespace

void ScreenNotice::Show(engine::World& world, const std::string& text) {
  engine::UICanvas* canvas = world.FindObjectOfType<engine::UICanvas>();
  // Checked before the old notice is removed, so a call with empty text leaves the one on show in
  // place.
  if (!canvas || text.empty()) return;
  if (ScreenNotice* shown = world.FindObjectOfType<ScreenNotice>()) world.Destroy(shown->gameObject());

  engine::GameObject& root = world.CreateDormantObject("ScreenNotice");
  root.SetLayer(canvas->gameObject().Layer());
  canvas->AddChild(root.transform());
  ScreenNotice& notice = root.AddComponent<ScreenNotice>();
  notice.text = text;
  // Taken from the same real-time clock that Update compares with, so the notice's life does not
  // depend on game time.
  notice.endTime = world.time.realtimeSinceStartup + kDuration;
  auto& panel = root.AddComponent<engine::SpriteRenderer>();
  panel.SetSprite(kPanelSprite);
  panel.size = {kPanelWidth, kPanelHeight, 1};
  panel.SetSortingLayer(canvas->sortingLayer);
  panel.orderInLayer = kOrderInLayer;
  auto& anchor = root.AddComponent<engine::UIAnchor>();
  anchor.anchor = {0.5f, 0, 0};
  // Half the height is added so that the panel's lower edge, not its centre, lies on the margin:
  // 170 + 64 / 2 = 202.
  anchor.anchoredPosition = {0, kBottomMargin + kPanelHeight / 2, 0};

  engine::GameObject& line = world.CreateDormantObject("Text");
  line.SetLayer(root.Layer());
  line.transform().SetParent(&root.transform(), false);
  auto& label = line.AddComponent<engine::TextLabel>();
  label.SetText(text);
  label.fontSize = kFontSize;
  label.SetColor(kTextColor);
  label.SetSortingLayer(canvas->sortingLayer);
  // One step above the panel in the same sorting layer, 2001 over 2000, or the bar could cover its
  // own text.
  label.orderInLayer = kOrderInLayer + 1;
  world.WakeTree(root);
}

void ScreenNotice::Update() {
  if (world().time.realtimeSinceStartup >= endTime) world().Destroy(gameObject());
}

}  // namespace game
