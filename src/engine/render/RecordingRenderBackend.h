#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Headless: draws nothing and records every call, so tests can check what a
// world drew, in which order and where. ReadPixels gives a blank image of the
// output size in the last clear colour; SaveScreenshot only records the path.
class RecordingRenderBackend final : public RenderBackend {
 public:
  enum class Kind { Begin, Sprite, Text, Line, Present, Screenshot };
  struct Call {
    Kind kind;
    std::string name;  // sprite name, text, or screenshot path
    Vec3 position;     // sprite centre, text anchor, line start
    Vec3 end;          // line end
    float width = 0, height = 0, rotationDegrees = 0;
    int align = 0;
    Color color{};
    CameraView view{};
  };

  explicit RecordingRenderBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
  void SetOutputSize(int width, int height) { width_ = width, height_ = height; }

  void BeginFrame(Color clear) override;
  int OutputWidth() const override { return width_; }
  int OutputHeight() const override { return height_; }
  void DrawSprite(const CameraView& view, const SpriteDraw& sprite) override;
  void DrawText(const CameraView& view, const TextDraw& text) override;
  void DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) override;
  void Present() override;
  PixelImage ReadPixels() override;
  void SaveScreenshot(const std::filesystem::path& file) override;

  const std::vector<Call>& Calls() const { return calls_; }
  // Names of the sprites drawn since the last BeginFrame, in drawing order.
  std::vector<std::string> SpritesThisFrame() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  int width_, height_;
  Color clear_{0, 0, 0, 1};
};

}  // namespace engine
