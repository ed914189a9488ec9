/*
 * Builds a modal page of sprites and text labels and keeps it placed and scaled to the view it is
 * drawn through. Open creates the tree dormant, lets Build choose a layout and add the children,
 * wakes it and places it once; LateUpdate then places it anew each frame. Build and FollowCamera
 * both ask DrawnThrough for the view, and that answer depends on layer_, so layer_ has to be set
 * first. Input only sets closing_ in Update; the page is destroyed in LateUpdate.
 */
#include "engine/services/ServicesPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UICanvas.h"

namespace engine {

namespace {

constexpr float kSideRoom = 0.4f;  // between the panel and a narrow screen's sides
constexpr const char* kDetailJoin = "  \xC2\xB7  ";  // a middle dot between a line's text and its detail
// In front of the camera: a smaller z is nearer.
constexpr float kDistanceFromCamera = 1;
// Each sprite lies this much nearer than the one added before it: the shade at z 0, the panel at
// -0.01.
constexpr float kLayerStep = 0.01f;

}  // namespace

// Where things go, in world units of a reference view `halfHeight` × 2 tall.
struct ServicesPage::Layout {
  float halfHeight, panelWidth, panelHeight;
  float titleY, titleSize;
  float firstLineY, lineSpacing, lineSize;
  float detailDrop, detailSize;  // a detail of its own below the line's text; 0: after it on the line
  float footerY, footerSize;
  float textInset;  // from the centre to the left and right text edges
};

namespace {

// The values follow the field order of Layout. All kMaxLines lines must end above the footer: the
// 14th sits at 4.1 - 13 × 0.62 = -3.96, the footer at -6.1.
constexpr ServicesPage::Layout kWide{8, 20, 14, 5.5f, 0.9f, 4.1f, 0.62f, 0.42f, 0, 0.42f, -6.1f, 0.36f, 9.0f};
// The 14th line sits at 6.6 - 13 × 1.02 = -6.66 and its detail at -7.08, still above the footer at
// -8.3.
constexpr ServicesPage::Layout kTall{10, 10, 18, 7.9f, 0.8f, 6.6f, 1.02f, 0.42f, 0.42f, 0.32f, -8.3f, 0.36f, 4.5f};

}  // namespace

ServicesPage& ServicesPage::Open(World& world, const PageContent& content, const PageStyle& style) {
  GameObject& root = world.CreateDormantObject("ServicesPage");
  ServicesPage& page = root.AddComponent<ServicesPage>();
  page.Build(content, style);
  world.WakeTree(root);
  page.FollowCamera();
  return page;
}

void ServicesPage::Build(const PageContent& content, const PageStyle& style) {
  World& w = world();
  layer_ = !style.sortingLayer.empty()          ? style.sortingLayer
           : w.Settings().sortingLayers.empty() ? std::string("Default")
                                                : w.Settings().sortingLayers.back();
  const std::string& layer = layer_;
  const std::optional<CameraView> view = DrawnThrough();
  // A square view, or no view at all, gets the wide layout. The choice is made once, so a later
  // change of the view's shape alters only the scale.
  layout_ = view && view->orthographicSize > view->HalfWidth() ? &kTall : &kWide;
  const Layout& l = *layout_;
  int order = style.orderInLayer;
  auto child = [&](const char* name, Vec3 position) -> GameObject& {
    GameObject& o = w.CreateDormantObject(name);
    o.transform().SetParent(&transform(), false);
    o.transform().SetLocalPosition(position);
    return o;
  };
  // Sprites take consecutive orders: from 30000 the shade gets 30000 and the panel 30001, while
  // labels use a fixed 30002. A third sprite would share the labels' order.
  auto sprite = [&](const char* name, const std::string& picture, Vec3 size, Color color) -> GameObject& {
    GameObject& o = child(name, {0, 0, -kLayerStep * float(order - style.orderInLayer)});
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(picture);
    r.SetSortingLayer(layer);
    r.orderInLayer = order++;
    r.size = size;
    r.SetColor(color);
    return o;
  };
  auto label = [&](const char* name, Vec3 position, const std::string& text, float size, int align, Color color) {
    GameObject& o = child(name, position);
    TextLabel& t = o.AddComponent<TextLabel>();
    t.SetText(text);
    t.fontSize = size;
    t.align = align;
    t.SetColor(color);
    t.SetSortingLayer(layer);
    t.orderInLayer = style.orderInLayer + 2;
  };

  // This size is only a start: FollowCamera fits the shade to the view, so a reference to it is
  // kept.
  shade_ = &sprite("Shade", style.shadeSprite, {l.panelWidth * 2, l.halfHeight * 2 + 2, 1}, style.shade);
  sprite("Panel", style.panelSprite, {l.panelWidth, l.panelHeight, 1}, Color{});
  label("Title", {0, l.titleY, 0}, content.title, l.titleSize, 0, style.text);
  float y = l.firstLineY;
  const size_t shown = std::min(content.lines.size(), size_t(kMaxLines));
  for (size_t i = 0; i < shown; ++i, y -= l.lineSpacing) {
    const PageContent::Line& line = content.lines[i];
    const Color color = line.highlighted ? style.highlight : style.text;
    // The wide layout has detailDrop 0, so there the detail is joined to the left text in one
    // label.
    const bool detailBelow = l.detailDrop > 0 && !line.detail.empty();
    const std::string text = line.detail.empty() || detailBelow ? line.left : line.left + kDetailJoin + line.detail;
    label("Line", {-l.textInset, y, 0}, text, l.lineSize, -1, color);
    if (detailBelow) label("Detail", {-l.textInset, y - l.detailDrop, 0}, line.detail, l.detailSize, -1, style.dimText);
    label("Value", {l.textInset, y, 0}, line.right, l.lineSize, 1, line.highlighted ? color : style.dimText);
  }
  label("Footer", {0, l.footerY, 0}, content.footer, l.footerSize, 0, style.dimText);
}

std::optional<CameraView> ServicesPage::DrawnThrough() {
  World& w = world();
  const Input& input = w.GetInput();
  // On the interface's layers the page is drawn through the canvas, not the camera.
  if (const UICanvas* canvas = UICanvas::Find(*this)) {
    const int canvasLayer = w.Settings().SortingLayerIndex(canvas->sortingLayer);
    // A negative canvas index rules the canvas out, and the main camera's view is used instead.
    if (canvasLayer >= 0 && w.Settings().SortingLayerIndex(layer_) >= canvasLayer)
      return canvas->View(input.ScreenWidth(), input.ScreenHeight());
  }
  if (const Camera* camera = Camera::Main(w)) return camera->View();
  return std::nullopt;
}

// Without a view the page stays as it was. A view of half-height 5 and half-width 8 with the wide
// layout gives min(5 / 8, 8 / 10.4) = 0.625. The shade is a child and inherits that scale, so its
// size is divided by it: 16 / 0.625 + 2 = 27.6 units, or 17.25 in the world, a little over the 16
// needed.
void ServicesPage::FollowCamera() {
  const std::optional<CameraView> view = DrawnThrough();
  if (!view) return;
  // As large as the view's height allows, narrower where the panel must fit the width.
  const Layout& l = layout_ ? *layout_ : kWide;
  const float scale =
      std::min(view->orthographicSize / l.halfHeight, view->HalfWidth() / (l.panelWidth * 0.5f + kSideRoom));
  transform().SetPosition({view->center.x, view->center.y, view->center.z + kDistanceFromCamera});
  transform().SetLocalScale({scale, scale, 1});
  // The shade covers the whole view, whatever its proportions.
  if (GameObject* shade = shade_.Get())
    if (auto* r = shade->GetComponent<SpriteRenderer>())
      r->size = {view->HalfWidth() * 2 / scale + 2, view->orthographicSize * 2 / scale + 2, 1};
}

bool ServicesPage::IsOpen(const World& world) { return world.FindObjectOfType<ServicesPage>() != nullptr; }

void ServicesPage::Update() {
  const Input& input = world().GetInput();
  if (input.GetPointerDown() || input.GetBackDown()) closing_ = true;
}

void ServicesPage::LateUpdate() {
  if (closing_) Close();
  else FollowCamera();
}

void ServicesPage::Close() { world().Destroy(gameObject()); }

// Empty labels are skipped, so an entry's index does not tell which label it came from. A line's
// detail is an entry of its own in the tall layout and part of the left text in the wide one.
std::vector<std::string> ServicesPage::Texts() const {
  std::vector<std::string> texts;
  for (const TextLabel* t : gameObject().GetComponentsInChildren<TextLabel>())
    if (!t->Text().empty()) texts.push_back(t->Text());
  return texts;
}

}  // namespace engine
