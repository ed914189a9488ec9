#pragma once
#include <string>

namespace engine {

class GameObject;
class PrefabRef;
class Transform;
class World;

// Builds objects from data for a world: scenes by name and templates by name.
// Everything it creates is dormant until the whole file is built, then woken
// together. Errors are DataError with the file and place.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // Adds the scene's objects to the world (the world has already removed the old ones).
  virtual void LoadScene(World& world, const std::string& name) = 0;
  // Creates a template, dormant, parented under parent; the world wakes it.
  virtual GameObject& Instantiate(World& world, const PrefabRef& prefab, Transform* parent) = 0;
};

}  // namespace engine
