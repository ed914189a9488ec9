#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Project-wide engine settings, read from assets/project.json: the first scene,
// physics layers and which pairs of them meet, drawing's sorting layers, and the
// physics step.
struct ProjectSettings {
  static constexpr int kMaxLayers = 32;

  std::string firstScene;
  std::vector<std::string> layers{"Default"};        // index = layer number
  std::array<std::uint32_t, kMaxLayers> collisionMask{};  // bit j of entry i: layers i and j meet
  std::vector<std::string> sortingLayers{"Default"};  // drawn in this order
  float fixedDeltaTime = 1.0f / 60.0f;
  int maxFixedStepsPerFrame = 5;
  float gravityY = -9.81f;
  float referenceWidth = 1280, referenceHeight = 720;  // the UI canvas scales from this

  ProjectSettings() { collisionMask.fill(0xFFFFFFFFu); }
  int LayerIndex(const std::string& name) const;          // -1 when unknown
  int SortingLayerIndex(const std::string& name) const;   // -1 when unknown
  bool LayersMeet(int a, int b) const { return (collisionMask[size_t(a)] >> b) & 1u; }
  void SetLayersMeet(int a, int b, bool meet);
};

}  // namespace engine
