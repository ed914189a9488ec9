#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/CameraView.h"

namespace engine {

class World;

// What a services page lists: a title, lines of a left and a right text
// (highlighted lines stand out: earned achievements, the player's own score)
// with an optional detail that follows the left text (below it on a tall
// screen), and a hint at the bottom.
struct PageContent {
  struct Line {
    std::string left, right;
    bool highlighted = false;
    std::string detail;
  };
  std::string title;
  std::vector<Line> lines;
  std::string footer = "Tap to close";
};

struct PageStyle {
  std::string panelSprite = "services/PagePanel";
  std::string shadeSprite = "services/PageShade";  // white, tinted by `shade`
  std::string sortingLayer;                        // "" : the project's topmost sorting layer
  int orderInLayer = 30000;                        // above any widget of that layer
  Color shade{0.17f, 0.11f, 0.2f, 0.6f};
  Color text{0.17f, 0.11f, 0.2f, 1};
  Color dimText{0.55f, 0.5f, 0.58f, 1};
  Color highlight{0.86f, 0.28f, 0.55f, 1};
};

// A page of the game services shown in the game itself: a shaded screen with a
// panel of labels, drawn over everything and kept in front of the main camera.
// A tap or the back key closes it (not the touch of the frame it opened in);
// so does a scene change, which takes it with the scene. The page takes that
// touch: it stays open until the end of the frame (LateUpdate), so widgets and
// back-key handlers can ask IsOpen() during their Update and leave it alone.
//
// The page is one object tree of engine sprites and labels; laid out for a
// view 16 units tall and scaled to the view it is drawn through: the main
// camera's, or the interface canvas's when its sorting layer is one the
// canvas draws. A view taller than wide gets an upright panel, each line's
// detail on a line of its own, at about twice the size the wide panel would
// have there.
class ServicesPage final : public Behaviour {
 public:
  struct Layout;
  static constexpr int kMaxLines = 14;  // more are left out

  // Opens a page in the world; the page object is named "ServicesPage".
  static ServicesPage& Open(World& world, const PageContent& content, const PageStyle& style = {});

  // Whether a page is open in the world: touches and the back key are the page's.
  static bool IsOpen(const World& world);

  std::string_view TypeName() const override { return "ServicesPage"; }
  void Update() override;
  void LateUpdate() override;

  // Closes the page at once.
  void Close();
  // The texts shown, top to bottom (title, lines left then right, footer).
  std::vector<std::string> Texts() const;

 private:
  void Build(const PageContent& content, const PageStyle& style);
  void FollowCamera();
  std::optional<CameraView> DrawnThrough();

  ObjectRef shade_;
  std::string layer_;
  const Layout* layout_ = nullptr;  // chosen by the view's shape when the page opens
  bool closing_ = false;  // touched: closes at the end of this frame
};

}  // namespace engine
