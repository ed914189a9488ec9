#pragma once
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

class Component;
class GameObject;

// Sets a component's fields from a JSON object of field values, with strict
// types: a value of the wrong type, an unknown field name or an unknown enum
// member is a DataError naming the file, the place and the field.
//
// Value forms (see JsonSceneLoader.h for the whole file format):
//   bool true/false; int a whole number; float any number; text a string;
//   Vec3 [x, y] or [x, y, z]; Quat z degrees, [x, y, z] Euler degrees or
//   {"w", "x", "y", "z"}; Color "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a]
//   (0..1); object {"ref": "id"} or {"ref": "id/child/path"} or null; prefab its
//   name; enum the member name or its number; lists as JSON lists of those.
// The key "enabled" (bool) sets the component's enabled flag.
class JsonFieldReader final : public FieldVisitor {
 public:
  struct Context {
    std::string file;
    std::string place;  // the object path and component, e.g. "Door/Light: Animator"
    // The object a reference names, or nullptr when the name is unknown.
    std::function<GameObject*(const std::string& reference)> resolve;
    // Whether a template of that name exists.
    std::function<bool(const std::string& prefab)> prefabExists;
  };

  // Sets every field named in values; throws DataError for any name the
  // component does not list.
  static void Apply(Component& component, const nlohmann::json& values, const Context& context);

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

  // Shared with the transform reader: the rotation and vector forms above.
  static Vec3 ReadVec3(const nlohmann::json& v, const std::string& file, const std::string& place);
  static Quat ReadQuat(const nlohmann::json& v, const std::string& file, const std::string& place);

 private:
  JsonFieldReader(const nlohmann::json& values, const Context& context) : values_(values), context_(context) {}
  // The value given for this field, or nullptr when data does not set it.
  const nlohmann::json* Take(std::string_view name);
  [[noreturn]] void Fail(std::string_view field, const std::string& what) const;
  float Number(std::string_view field, const nlohmann::json& v) const;
  ObjectRef Reference(std::string_view field, const nlohmann::json& v) const;

  const nlohmann::json& values_;
  const Context& context_;
  std::set<std::string, std::less<>> used_;
};

}  // namespace engine
