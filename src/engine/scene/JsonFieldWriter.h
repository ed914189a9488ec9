#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

class Component;
class GameObject;

// Writes a component's fields into a JSON object, for state dumps and for
// finding which fields a component has. Floats are written exactly (two runs
// that end in the same state print the same text, bit for bit).
//
// Forms: bool, int, float and text as themselves; Vec3 [x, y, z]; Quat
// {"w", "x", "y", "z"}; Color [r, g, b, a]; an object reference the target's
// path from its root ("Root/Child") or null; a prefab its name; an enum its
// member name; lists as lists.
class JsonFieldWriter final : public FieldVisitor {
 public:
  static nlohmann::json Write(Component& component);
  // Names from the root down, "Root/Child/Leaf".
  static std::string ObjectPath(const GameObject& object);

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Quat& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, ObjectRef& value) override;
  void Field(std::string_view name, PrefabRef& value) override;
  void Field(std::string_view name, std::vector<ObjectRef>& value) override;
  void Field(std::string_view name, std::vector<std::string>& value) override;
  void Field(std::string_view name, std::vector<float>& value) override;
  void EnumField(std::string_view name, int& value, std::initializer_list<const char*> members) override;

  static nlohmann::json ToJson(Vec3 v) { return {v.x, v.y, v.z}; }
  static nlohmann::json ToJson(Quat q) { return {{"w", q.w}, {"x", q.x}, {"y", q.y}, {"z", q.z}}; }

 private:
  nlohmann::json& Slot(std::string_view name) { return out_[std::string(name)]; }
  static nlohmann::json Reference(const ObjectRef& ref);

  nlohmann::json out_ = nlohmann::json::object();
};

}  // namespace engine
