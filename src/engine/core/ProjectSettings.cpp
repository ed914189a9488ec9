/*
 * Finds layers by name with a linear scan and edits the layer collision masks.
 */
#include "engine/core/ProjectSettings.h"

namespace engine {

int ProjectSettings::LayerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return int(i);
  return -1;
}

int ProjectSettings::SortingLayerIndex(const std::string& name) const {
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return int(i);
  return -1;
}

void ProjectSettings::SetLayersMeet(int a, int b, bool meet) {
  // LayersMeet reads only the first layer's entry, so both are written: joining 1 and 3 sets bit 3
  // of entry 1 and bit 1 of entry 3.
  auto set = [&](int i, int j) {
    if (meet) collisionMask[size_t(i)] |= (1u << j);
    else collisionMask[size_t(i)] &= ~(1u << j);
  };
  set(a, b);
  set(b, a);
}

}  // namespace engine
