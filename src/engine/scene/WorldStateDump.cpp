/*
 * Turns a world into JSON text by walking its object trees. Write starts a tree at each object
 * without a parent, and DumpObject calls itself for the children, so nesting in the text follows
 * the transform hierarchy. Key order follows the order of the assignments below, so moving one
 * changes the text.
 */
#include "engine/scene/WorldStateDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/JsonFieldWriter.h"

namespace engine {

using nlohmann::ordered_json;

namespace {

// nlohmann::json keeps keys sorted, which is fine inside a component; the
// object's own keys read best in a fixed order, hence ordered_json around it.
ordered_json DumpObject(const GameObject& o, const ProjectSettings& settings) {
  ordered_json out;
  out["name"] = o.name;
  out["tag"] = o.tag;
  size_t layer = size_t(o.Layer());
  // A layer beyond the project's list is written as its number: with 8 names, layer 3 gives its
  // name and layer 9 gives 9. Cast to size_t, a negative layer becomes huge and takes the number
  // too.
  out["layer"] = layer < settings.layers.size() ? ordered_json(settings.layers[layer]) : ordered_json(o.Layer());
  out["active"] = o.ActiveSelf();
  const Transform& t = o.transform();
  out["position"] = ordered_json(JsonFieldWriter::ToJson(t.LocalPosition()));
  out["rotation"] = ordered_json(JsonFieldWriter::ToJson(t.LocalRotation()));
  out["scale"] = ordered_json(JsonFieldWriter::ToJson(t.LocalScale()));
  ordered_json components = ordered_json::array();
  for (auto& c : o.Components()) {
    ordered_json entry;
    entry["type"] = std::string(c->TypeName());
    entry["enabled"] = c->IsEnabled();
    entry["fields"] = ordered_json(JsonFieldWriter::Write(*c));
    components.push_back(std::move(entry));
  }
  out["components"] = std::move(components);
  ordered_json children = ordered_json::array();
  for (const Transform* child : t.Children())
    if (!child->gameObject().IsDestroyed()) children.push_back(DumpObject(child->gameObject(), settings));
  out["children"] = std::move(children);
  return out;
}

}  // namespace

std::string WorldStateDump::Write(const World& world, int indent) {
  // Objects with a parent are left out here because DumpObject reaches them through that parent;
  // otherwise they would appear twice.
  ordered_json roots = ordered_json::array();
  for (const GameObject* o : world.AllObjects())
    if (!o->transform().Parent()) roots.push_back(DumpObject(*o, world.Settings()));
  ordered_json out;
  out["scene"] = world.SceneName();
  out["frame"] = world.time.frameCount;
  out["objects"] = std::move(roots);
  return out.dump(indent);
}

}  // namespace engine
