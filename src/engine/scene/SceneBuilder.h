#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AssetJsonCache;
class Component;
class GameObject;
class Transform;
class World;

// One load of data into a world (a scene with its includes and map, or one
// template): builds every object dormant, queues field values, then sets
// them all once every object of the load exists, so references resolve in any
// order. The file format is described in JsonSceneLoader.h.
//
// If anything fails the caller calls Abandon(), which destroys what this load
// made, and lets the DataError go on.
class SceneBuilder {
 public:
  // What one load may make: far beyond any level, and refused with one line
  // instead of exhausting the stack or the memory (prefabs that each hold two
  // of the next double with every step).
  static constexpr int kMaxNesting = 64;         // objects inside objects, prefab roots included
  static constexpr size_t kMaxPrefabNesting = 16;
  static constexpr size_t kMaxObjects = 250'000;

  // The ids of one file: {"ref": "door1"} in that file names scope.ids["door1"].
  struct Scope {
    std::string file;
    std::map<std::string, GameObject*, std::less<>> ids;
  };

  SceneBuilder(World& world, const AssetJsonCache& assets) : world_(world), assets_(assets) {}

  // scenes/NAME.json if present, else the Tiled map levels/NAME.tmj.
  void AddScene(const std::string& name);
  // scenes/NAME.json, asked for by askingFile at askingPlace (for messages).
  void AddSceneFile(const std::string& name, const std::string& askingFile, const std::string& askingPlace);
  // A template, dormant, under parent: an object of this load, or nullptr for
  // a top object (JsonSceneLoader::Instantiate parents it afterwards).
  GameObject& AddPrefab(const std::string& name, Transform* parent, const std::string& askingFile,
                        const std::string& askingPlace);
  // Sets every queued field; references are resolved now.
  void ApplyFields();
  // Wakes the objects this load made at the top, in the order they were made.
  void WakeAll();
  void Abandon();

  // --- for the map loader ---
  World& GetWorld() const { return world_; }
  const AssetJsonCache& Assets() const { return assets_; }
  // Dormant; one with no parent counts as a top object of this load.
  GameObject& NewObject(std::string name, Transform* parent);
  // Throws DataError for a type the registry does not know.
  Component& NewComponent(GameObject& object, const std::string& type, const std::string& file,
                          const std::string& place);
  Scope& NewScope(std::string file);
  // place names the object and component for messages ("Door/Light: Animator").
  void QueueFields(Component& component, nlohmann::json values, const Scope& scope, std::string place);
  int LayerIndex(const std::string& name, const std::string& file, const std::string& place) const;
  bool PrefabExists(const std::string& name) const;
  // Each scene or map file joins a load once; a second time (an include loop) is a DataError.
  void Enter(const std::string& relativePath, const std::string& askingFile, const std::string& askingPlace);

 private:
  struct PendingFields {
    Component* component;
    nlohmann::json values;
    const Scope* scope;
    std::string place;
  };

  GameObject& BuildObject(const nlohmann::json& data, Transform* parent, Scope& scope, const std::string& parentPath,
                          size_t index);
  void ApplyCommon(GameObject& object, const nlohmann::json& data, Scope& scope, const std::string& path,
                   bool isInstance);
  void ApplyTransform(GameObject& object, const nlohmann::json& data, const std::string& file,
                      const std::string& path);
  void AddComponents(GameObject& object, const nlohmann::json& list, const Scope& scope, const std::string& path);
  void ApplyOverrides(GameObject& instance, const nlohmann::json& overrides, const Scope& scope,
                      const std::string& path);

  World& world_;
  const AssetJsonCache& assets_;
  std::deque<Scope> scopes_;  // deque: scopes stay put while pending fields point at them
  std::vector<PendingFields> pending_;
  std::vector<GameObject*> tops_;
  std::set<std::string> entered_;
  std::vector<std::string> prefabsInProgress_;
  int nesting_ = 0;
  size_t objectsMade_ = 0;
};

}  // namespace engine
