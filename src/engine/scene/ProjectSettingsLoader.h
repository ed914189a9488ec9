#pragma once
#include <string>
#include <string_view>

#include "engine/core/ProjectSettings.h"

namespace engine {

class Resources;

// Reads assets/project.json into ProjectSettings. Every key is optional (a
// missing one keeps the ProjectSettings default); an unknown key, a value of
// the wrong type or an unknown layer name is a DataError.
//
//   {
//     "firstScene": "Splash",
//     "layers": ["Default", "Terrain", "Player", "Sensor", "Enemy", "UI"],
//     "collisions": {
//       "Sensor": ["Terrain"],
//       "UI": ["UI"]
//     },
//     "sortingLayers": ["Background", "Default", "Foreground", "UI"],
//     "fixedDeltaTime": 0.02,          // seconds per physics step
//     "maxFixedStepsPerFrame": 5,
//     "gravityY": -9.81,               // units per second squared
//     "referenceWidth": 1280, "referenceHeight": 720   // UI canvas, pixels
//   }
//
// "layers": physics layer names; the index in the list is the layer number
// (at most 32, no repeats).
// "collisions": every pair of layers meets unless this says otherwise. A layer
// named as a key meets exactly the layers in its list (itself only if listed);
// a layer not named as a key meets every layer whose list, if it has one, names
// it. In the example Sensor meets only Terrain, UI meets only UI, and all other
// pairs meet. Two keys that disagree about their pair ("A" lists "B" but "B"'s
// list lacks "A") are a DataError, so the matrix always reads one way.
// "sortingLayers": drawing order, first drawn first.
class ProjectSettingsLoader {
 public:
  static constexpr std::string_view kFile = "project.json";

  static ProjectSettings Parse(std::string_view text, const std::string& fileForErrors);
  // Reads project.json through the resources; a missing file is a DataError.
  static ProjectSettings Load(const Resources& resources);
};

}  // namespace engine
