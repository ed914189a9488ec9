#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"
#include "engine/render/TerrainGrid.h"
#include "engine/render/TerrainStyle.h"

namespace engine {

// Draws a map's ground: the grid is cut into square chunks of `chunkSize`
// cells, each chunk one picture (TerrainPicture) made the first time it is drawn
// after the grid or style changed, so a screen of ground costs a handful of
// quads instead of one or more per cell. The grid's bottom-left corner sits at
// the object's position; depth is the object's z. Chunks are snapped to whole
// pixels so neighbours meet without a gap, and those within a chunk of the view
// are prepared (DrawContext::Prepare) so they have their texture when they show.
// Past the grid's sides, below and above it the border cells' ground goes
// on, for kSideColumns columns, kDepthRows and kTopRows rows, each part made
// and drawn only while the view reaches past that edge (a tall view over a low
// map, a view that keeps the hero off the screen's edge by a wall at the
// map's side, a view that lifts the map's top row out from under the
// interface's top bar).
class TerrainRenderer final : public Component, public Drawable {
 public:
  static constexpr int kSideColumns = 8;
  static constexpr int kDepthRows = 20;
  static constexpr int kTopRows = 24;
  enum class Border { sides, below, above };
  int chunkSize = 8;  // cells along a side of one picture
  int orderInLayer = 0;

  std::string_view TypeName() const override { return "TerrainRenderer"; }
  void Fields(FieldVisitor& visitor) override;

  // The grid text: width * height cells of TerrainCell, row by row from the top.
  void SetGrid(TerrainGrid grid);
  const TerrainGrid& Grid() const { return grid_; }
  void SetStyle(TerrainStyle style);
  const TerrainStyle& Style() const { return style_; }
  void SetSortingLayer(std::string layer);

  // The chunks' pictures, made now if needed: (bottom-left corner in world
  // units, SVG text) for each chunk that shows ground.
  struct Chunk {
    Vec3 corner;
    float width = 0, height = 0;
    std::string name;
    std::string svg;
  };
  const std::vector<Chunk>& Chunks() const;
  // The same for the ground past the grid's sides, below or above it.
  const std::vector<Chunk>& BorderChunks(Border part) const;

  DrawKey Key() const override;
  void Draw(DrawContext& context) const override;

 protected:
  void OnAwake() override;
  void OnActivation(bool active) override;

 private:
  TerrainGrid grid_;
  TerrainStyle style_;
  // Data-set grid, kept apart until Awake checks it.
  int width_ = 0, height_ = 0;
  std::string cells_;
  std::string sortingLayer_ = "Default";
  int sortingLayerIndex_ = 0;
  bool awake_ = false;
  mutable std::vector<Chunk> chunks_;
  mutable bool chunksMade_ = false;
  mutable std::vector<Chunk> borderChunks_[3];
  mutable bool borderChunksMade_[3] = {false, false, false};
  void ForgetChunks();
  void DrawChunks(DrawContext& context, const std::vector<Chunk>& chunks) const;
};

}  // namespace engine
