/*
 * Takes a SceneBuilder through one load: objects are added first, then their fields are applied,
 * and an exception in either step abandons the load and is rethrown. LoadScene then calls WakeAll,
 * outside the try block, while Instantiate returns the root without calling it. Both draw on the
 * same cache of parsed files.
 */
#include "engine/scene/JsonSceneLoader.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/scene/AssetJsonCache.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

JsonSceneLoader::JsonSceneLoader(const Resources& resources)
    : assets_(std::make_unique<AssetJsonCache>(resources)) {}

// Defined here because unique_ptr needs the full AssetJsonCache type to delete it, and the header
// only declares that class.
JsonSceneLoader::~JsonSceneLoader() = default;

void JsonSceneLoader::LoadScene(World& world, const std::string& name) {
  SceneBuilder builder(world, *assets_);
  try {
    builder.AddScene(name);
    builder.ApplyFields();
  } catch (...) {
    builder.Abandon();
    throw;
  }
  builder.WakeAll();
}

GameObject& JsonSceneLoader::Instantiate(World& world, const PrefabRef& prefab, Transform* parent) {
  SceneBuilder builder(world, *assets_);
  try {
    GameObject& root = builder.AddPrefab(prefab.Name(), nullptr, "prefab \"" + prefab.Name() + "\"", "");
    builder.ApplyFields();
    if (parent) root.transform().SetParent(parent, false);
    return root;
  } catch (...) {
    builder.Abandon();
    throw;
  }
}

bool JsonSceneLoader::HasScene(const std::string& name) const {
  return assets_->Exists("scenes/" + name + ".json") || assets_->Exists("levels/" + name + ".tmj");
}

bool JsonSceneLoader::HasPrefab(const std::string& name) const { return assets_->Exists("prefabs/" + name + ".json"); }

}  // namespace engine
