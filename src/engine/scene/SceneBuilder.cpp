/*
 * Turns scene, prefab and map names into dormant objects and leaves their component fields for
 * later. AddScene or AddPrefab starts a load; BuildObject then recurses through the JSON, while
 * AddComponents and ApplyOverrides put field values in pending_ together with the Scope of the
 * file they came from. ApplyFields has to run once the whole tree exists, since it looks
 * references up in those scopes, and WakeAll after that, so objects wake with their fields set.
 * tops_ lists the parentless objects and drives both WakeAll and Abandon.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/AssetJsonCache.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/TiledMapLoader.h"

namespace engine {

using nlohmann::json;

namespace {

const std::set<std::string, std::less<>> kObjectKeys{"id", "name", "tag", "layer", "active", "transform",
                                                      "components", "children"};
// BuildObject picks this set when "prefab" is present, so "overrides" on an object without it is
// refused as an unknown key.
const std::set<std::string, std::less<>> kInstanceKeys{"prefab", "id", "name", "tag", "layer", "active",
                                                        "transform", "overrides", "components", "children"};
const std::set<std::string, std::less<>> kSceneKeys{"include", "map", "objects"};
const std::set<std::string, std::less<>> kConditionalIncludeKeys{"scene", "unlessTagged"};
const std::set<std::string, std::less<>> kTransformKeys{"position", "rotation", "scale"};

// ScenePath's result is also the name Enter records. MapPath serves the existence test in AddScene
// and its message; TiledMapLoader::Load builds the same path itself, so the two must change
// together.
std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
std::string PrefabPath(const std::string& name) { return "prefabs/" + name + ".json"; }
std::string MapPath(const std::string& name) { return "levels/" + name + ".tmj"; }

// Refusing unknown keys turns a misspelt "postion" into an error instead of a value that silently
// does nothing. Callers check first that data is an object.
void CheckKeys(const json& data, const std::set<std::string, std::less<>>& allowed, const std::string& file,
               const std::string& place, const char* what) {
  for (auto& [key, value] : data.items())
    if (!allowed.count(key)) throw DataError(file, place, "unknown key \"" + key + "\" in " + what);
}

// The key must be present, because operator[] on a const json has no defined result for a missing
// one. Callers test contains first.
std::string Text(const json& data, const char* key, const std::string& file, const std::string& place) {
  const json& v = data[key];
  if (!v.is_string()) throw DataError(file, place + "." + key, "expected a text, got " + JsonDocument::KindOf(v));
  return v.get<std::string>();
}

std::string JoinPath(const std::string& parentPath, const std::string& segment) {
  return parentPath.empty() ? segment : parentPath + "/" + segment;
}

}  // namespace

// --- files ---

void SceneBuilder::Enter(const std::string& relativePath, const std::string& askingFile,
                         const std::string& askingPlace) {
  // Entries stay for the whole load, so this refuses more than loops: if A includes B and C and
  // both include D, the second D fails as well. A scene and a map may share a name, because
  // scenes/Cave.json and levels/Cave.tmj are different entries.
  if (!entered_.insert(relativePath).second)
    throw DataError(askingFile, askingPlace, relativePath + " is already part of this scene (an include loop?)");
}

void SceneBuilder::AddScene(const std::string& name) {
  // The fallback to a map exists at this entry point alone: names inside "include" go to
  // AddSceneFile, which needs a scene file.
  if (assets_.Exists(ScenePath(name))) {
    AddSceneFile(name, "scene \"" + name + "\"", "");
  } else if (assets_.Exists(MapPath(name))) {
    TiledMapLoader(*this).Load(name, "scene \"" + name + "\"", "");
  } else {
    throw DataError("scene \"" + name + "\"", "", "missing asset: neither " + ScenePath(name) + " nor " + MapPath(name));
  }
}

void SceneBuilder::AddSceneFile(const std::string& name, const std::string& askingFile,
                                const std::string& askingPlace) {
  const std::string relative = ScenePath(name);
  if (!assets_.Exists(relative)) throw DataError(askingFile, askingPlace, "unknown scene \"" + name + "\" (no " + relative + ")");
  Enter(relative, askingFile, askingPlace);
  // f and doc are still read after the nested loads below have read more files, so the cache must
  // leave a File where it is once it has been returned.
  const AssetJsonCache::File& f = assets_.Read(relative);
  const json& doc = *f.document;
  if (!doc.is_object()) throw DataError(f.path, "", "expected a scene object, got " + JsonDocument::KindOf(doc));
  CheckKeys(doc, kSceneKeys, f.path, "", "a scene");

  // Included scenes first, then the map, then this file's own objects.
  if (doc.contains("include")) {
    const json& include = doc["include"];
    if (!include.is_array()) throw DataError(f.path, "include", "expected a list of scene names, got " + JsonDocument::KindOf(include));
    for (size_t i = 0; i < include.size(); ++i) {
      const std::string place = "include[" + std::to_string(i) + "]";
      const json& entry = include[i];
      if (entry.is_string()) {
        AddSceneFile(entry.get<std::string>(), f.path, place);
        continue;
      }
      // {"scene": NAME, "unlessTagged": TAG}: objects kept from an earlier scene
      // (a run's long-lived managers) make the include unnecessary.
      if (!entry.is_object())
        throw DataError(f.path, place, "expected a scene name or {\"scene\", \"unlessTagged\"}, got " + JsonDocument::KindOf(entry));
      CheckKeys(entry, kConditionalIncludeKeys, f.path, place, "an include");
      if (!entry.contains("scene")) throw DataError(f.path, place, "an include needs \"scene\"");
      const std::string scene = Text(entry, "scene", f.path, place);
      const std::string tag = entry.contains("unlessTagged") ? Text(entry, "unlessTagged", f.path, place) : "";
      // An absent or empty "unlessTagged" includes the scene unconditionally.
      if (tag.empty() || !world_.FindWithTag(tag)) AddSceneFile(scene, f.path, place);
    }
  }
  if (doc.contains("map")) TiledMapLoader(*this).Load(Text(doc, "map", f.path, ""), f.path, "map");
  if (doc.contains("objects")) {
    const json& objects = doc["objects"];
    if (!objects.is_array()) throw DataError(f.path, "objects", "expected a list of objects, got " + JsonDocument::KindOf(objects));
    // This scope covers the file's own objects; included scenes and the map have registered their
    // ids in scopes of their own. Two files may therefore use the same id, and an id cannot be
    // referenced from another file.
    Scope& scope = NewScope(f.path);
    for (size_t i = 0; i < objects.size(); ++i) BuildObject(objects[i], nullptr, scope, "", i);
  }
}

GameObject& SceneBuilder::AddPrefab(const std::string& name, Transform* parent, const std::string& askingFile,
                                    const std::string& askingPlace) {
  const std::string relative = PrefabPath(name);
  if (!assets_.Exists(relative)) throw DataError(askingFile, askingPlace, "unknown prefab \"" + name + "\" (no " + relative + ")");
  // The list holds the prefabs being built right now, outermost first, so one prefab may appear
  // many times side by side but not inside itself. With 16 in progress a further one is refused.
  if (std::find(prefabsInProgress_.begin(), prefabsInProgress_.end(), name) != prefabsInProgress_.end())
    throw DataError(askingFile, askingPlace, "prefab \"" + name + "\" contains itself");
  if (prefabsInProgress_.size() >= kMaxPrefabNesting)
    throw DataError(askingFile, askingPlace, "prefabs nested more than " + std::to_string(kMaxPrefabNesting) + " deep");
  const AssetJsonCache::File& f = assets_.Read(relative);
  prefabsInProgress_.push_back(name);
  // A fresh scope per call keeps two instances of one prefab apart: both may hold an object with
  // id "hinge", and the references inside an instance find its own.
  Scope& scope = NewScope(f.path);
  GameObject& root = BuildObject(*f.document, parent, scope, "", 0);
  prefabsInProgress_.pop_back();
  return root;
}

bool SceneBuilder::PrefabExists(const std::string& name) const { return assets_.Exists(PrefabPath(name)); }

// --- objects ---

GameObject& SceneBuilder::NewObject(std::string name, Transform* parent) {
  // Counted before creation: object 250000 is still made and the next one throws. The message
  // names the file whose scope was opened last.
  if (++objectsMade_ > kMaxObjects)
    throw DataError(scopes_.empty() ? "(scene)" : scopes_.back().file, "",
                    "makes more than " + std::to_string(kMaxObjects) + " objects (prefabs holding many of each other?)");
  GameObject& o = world_.CreateDormantObject(std::move(name));
  // An object with a parent stays out of tops_, since it is reached through the top object above
  // it.
  if (parent) o.transform().SetParent(parent, false);
  else tops_.push_back(&o);
  return o;
}

Component& SceneBuilder::NewComponent(GameObject& object, const std::string& type, const std::string& file,
                                      const std::string& place) {
  // Create answers null for an unknown type. Ownership passes to the object, and QueueFields may
  // keep the address of the returned component, so it has to stay alive until ApplyFields.
  std::unique_ptr<Component> c = world_.Registry().Create(type);
  if (!c) throw DataError(file, place, "unknown component type \"" + type + "\"");
  return object.AddComponent(std::move(c));
}

SceneBuilder::Scope& SceneBuilder::NewScope(std::string file) {
  scopes_.push_back(Scope{std::move(file), {}});
  return scopes_.back();
}

void SceneBuilder::QueueFields(Component& component, json values, const Scope& scope, std::string place) {
  // Keeps the addresses of the component and the scope, so both must outlive the queue. Order
  // matters too: ApplyFields goes front to back, and a later entry for the same component is
  // applied after an earlier one.
  pending_.push_back({&component, std::move(values), &scope, std::move(place)});
}

int SceneBuilder::LayerIndex(const std::string& name, const std::string& file, const std::string& place) const {
  int index = world_.Settings().LayerIndex(name);
  if (index < 0) throw DataError(file, place, "unknown layer \"" + name + "\" (not in project.json)");
  return index;
}

GameObject& SceneBuilder::BuildObject(const json& data, Transform* parent, Scope& scope, const std::string& parentPath,
                                      size_t index) {
  const std::string& file = scope.file;
  // Until the name is known, messages use the position in the list: the third child of Door is
  // "Door/#2".
  const std::string indexPlace = JoinPath(parentPath, "#" + std::to_string(index));
  if (!data.is_object()) throw DataError(file, indexPlace, "expected an object, got " + JsonDocument::KindOf(data));
  if (nesting_ >= kMaxNesting)
    throw DataError(file, indexPlace, "objects nested more than " + std::to_string(kMaxNesting) + " deep");
  // The destructor lowers nesting_ on each way out, exceptions included. A prefab instance takes
  // two levels, one for the entry naming it and one for the prefab's root, since AddPrefab calls
  // back into BuildObject.
  struct Deeper {
    int& nesting;
    explicit Deeper(int& n) : nesting(++n) {}
    ~Deeper() { --nesting; }
  } deeper(nesting_);
  const bool isInstance = data.contains("prefab");
  CheckKeys(data, isInstance ? kInstanceKeys : kObjectKeys, file, indexPlace, isInstance ? "a prefab instance" : "an object");

  std::string name = data.contains("name") ? Text(data, "name", file, indexPlace) : std::string();
  GameObject* object = nullptr;
  if (isInstance) {
    std::string prefab = Text(data, "prefab", file, indexPlace);
    const std::string path = JoinPath(parentPath, name.empty() ? prefab : name);
    object = &AddPrefab(prefab, parent, file, path);
    // An instance without a name keeps the one its prefab's root has.
    if (!name.empty()) object->name = name;
  } else {
    object = &NewObject(name.empty() ? "GameObject" : name, parent);
  }
  const std::string path = JoinPath(parentPath, name.empty() ? object->name : name);
  // The scope is that of the file holding this entry, for an instance too: its id is registered
  // here, while ids inside the prefab stay in the prefab's scope.
  ApplyCommon(*object, data, scope, path, isInstance);
  return *object;
}

void SceneBuilder::ApplyCommon(GameObject& object, const json& data, Scope& scope, const std::string& path,
                               bool isInstance) {
  const std::string& file = scope.file;
  if (data.contains("id")) {
    std::string id = Text(data, "id", file, path);
    // A slash would break references: ApplyFields cuts "door1/Hinge" at the first slash and looks
    // up "door1".
    if (id.empty() || id.find('/') != std::string::npos) throw DataError(file, path + ".id", "an id is a non-empty name without '/'");
    if (!scope.ids.emplace(id, &object).second) throw DataError(file, path + ".id", "id \"" + id + "\" is used twice in this file");
  }
  if (data.contains("tag")) object.tag = Text(data, "tag", file, path);
  if (data.contains("layer")) object.SetLayer(LayerIndex(Text(data, "layer", file, path), file, path + ".layer"));
  if (data.contains("active")) {
    if (!data["active"].is_boolean()) throw DataError(file, path + ".active", "expected a bool, got " + JsonDocument::KindOf(data["active"]));
    object.SetActive(data["active"].get<bool>());
  }
  if (data.contains("transform")) ApplyTransform(object, data["transform"], file, path);
  // Overrides come before the instance's own components and children are added, so their paths see
  // what the prefab made and not these additions.
  if (isInstance && data.contains("overrides")) ApplyOverrides(object, data["overrides"], scope, path);
  if (data.contains("components")) AddComponents(object, data["components"], scope, path);
  if (data.contains("children")) {
    const json& children = data["children"];
    if (!children.is_array()) throw DataError(file, path + ".children", "expected a list of objects, got " + JsonDocument::KindOf(children));
    for (size_t i = 0; i < children.size(); ++i) BuildObject(children[i], &object.transform(), scope, path, i);
  }
}

void SceneBuilder::ApplyTransform(GameObject& object, const json& data, const std::string& file,
                                  const std::string& path) {
  const std::string place = path + ".transform";
  if (!data.is_object()) throw DataError(file, place, "expected an object, got " + JsonDocument::KindOf(data));
  CheckKeys(data, kTransformKeys, file, place, "a transform");
  Transform& t = object.transform();
  if (data.contains("position")) {
    Vec3 p = JsonFieldReader::ReadVec3(data["position"], file, place + ".position");
    // With a prefab at depth 5, [3, 4] gives (3, 4, 5), while [3, 4, 0] moves it to depth 0.
    if (data["position"].size() == 2) p.z = t.LocalPosition().z;  // [x, y] keeps the depth (a prefab's)
    t.SetLocalPosition(p);
  }
  if (data.contains("rotation")) t.SetLocalRotation(JsonFieldReader::ReadQuat(data["rotation"], file, place + ".rotation"));
  if (data.contains("scale")) {
    const json& s = data["scale"];
    if (s.is_number()) {
      float k = JsonDocument::ToFloat(&s, file, place + ".scale");
      t.SetLocalScale({k, k, k});
    } else {
      Vec3 v = JsonFieldReader::ReadVec3(s, file, place + ".scale");
      if (s.size() == 2) v.z = 1;  // a 2D scale leaves depth alone
      t.SetLocalScale(v);
    }
  }
}

void SceneBuilder::AddComponents(GameObject& object, const json& list, const Scope& scope, const std::string& path) {
  const std::string& file = scope.file;
  if (!list.is_array()) throw DataError(file, path + ".components", "expected a list of components, got " + JsonDocument::KindOf(list));
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string place = path + ".components[" + std::to_string(i) + "]";
    if (entry.is_string()) {
      NewComponent(object, entry.get<std::string>(), file, place);
      continue;
    }
    // An object entry holds exactly one key, the type, so two components with fields need two
    // entries.
    if (!entry.is_object() || entry.size() != 1)
      throw DataError(file, place, "expected \"Type\" or {\"Type\": {fields}}, got " + JsonDocument::KindOf(entry));
    const std::string& type = entry.begin().key();
    Component& c = NewComponent(object, type, file, place);
    QueueFields(c, entry.begin().value(), scope, path + ": " + type);
  }
}

void SceneBuilder::ApplyOverrides(GameObject& instance, const json& overrides, const Scope& scope,
                                  const std::string& path) {
  const std::string& file = scope.file;
  const std::string place = path + ".overrides";
  if (!overrides.is_object()) throw DataError(file, place, "expected {\"Type\": {fields}}, got " + JsonDocument::KindOf(overrides));
  for (auto& [key, values] : overrides.items()) {
    // "Type" is a component of the instance's root; "child/path/Type" one of a descendant.
    size_t slash = key.rfind('/');
    // Cut at the last slash: "Lamp/Bulb/Light" gives the path "Lamp/Bulb" and the type "Light".
    std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
    Transform* target = &instance.transform();
    if (slash != std::string::npos) {
      target = instance.transform().Find(key.substr(0, slash));
      if (!target) throw DataError(file, place + "." + key, "the prefab has no child \"" + key.substr(0, slash) + "\"");
    }
    Component* component = nullptr;
    // The first component of the type is taken; a second one of the same type on that object
    // cannot be reached by an override.
    for (auto& c : target->gameObject().Components())
      if (c->TypeName() == type) {
        component = c.get();
        break;
      }
    if (!component) throw DataError(file, place + "." + key, "no component \"" + type + "\" on that object of the prefab");
    // The prefab's own values were queued during AddPrefab, so these are applied after them.
    // References in an override resolve in the file holding the instance, not in the prefab's
    // file.
    QueueFields(*component, values, scope, path + ": " + key);
  }
}

// --- finishing ---

void SceneBuilder::ApplyFields() {
  for (PendingFields& p : pending_) {
    const Scope& scope = *p.scope;
    JsonFieldReader::Context context{
        scope.file, p.place,
        [&scope](const std::string& reference) -> GameObject* {
          // "id" or "id/child/path".
          size_t slash = reference.find('/');
          // "door1/Hinge/Pin" looks up "door1" and then asks its transform for "Hinge/Pin".
          // Without a slash, substr takes the whole text. An unknown id or child path gives a null
          // pointer, not an exception.
          auto it = scope.ids.find(std::string_view(reference).substr(0, slash));
          if (it == scope.ids.end()) return nullptr;
          if (slash == std::string::npos) return it->second;
          Transform* t = it->second->transform().Find(reference.substr(slash + 1));
          return t ? &t->gameObject() : nullptr;
        },
        [this](const std::string& prefab) { return PrefabExists(prefab); }};
    JsonFieldReader::Apply(*p.component, p.values, context);
  }
  pending_.clear();
}

void SceneBuilder::WakeAll() {
  // tops_ is emptied before anything wakes, so a later Abandon destroys none of the woken objects.
  // An object already destroyed when its turn comes is skipped.
  std::vector<GameObject*> tops = std::move(tops_);
  tops_.clear();
  for (GameObject* o : tops)
    if (!o->IsDestroyed()) world_.WakeTree(*o);
}

void SceneBuilder::Abandon() {
  // Queued fields point at components of the objects destroyed here, so the queue is dropped with
  // them.
  for (GameObject* o : tops_) world_.Destroy(*o);
  tops_.clear();
  pending_.clear();
}

}  // namespace engine
