/*
 * Collects a component's fields into one JSON object by visiting its Fields(), with each overload
 * storing its value under the field's name through Slot. The result is not always valid input for
 * JsonFieldReader: references are written as plain path strings, while the reader wants {"ref":
 * ...}. The enabled flag is not added here either.
 */
#include "engine/scene/JsonFieldWriter.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"

namespace engine {

using nlohmann::json;

json JsonFieldWriter::Write(Component& component) {
  JsonFieldWriter writer;
  component.Fields(writer);
  // out_ is a member of a local, so without std::move the return would copy the whole object.
  return std::move(writer.out_);
}

// Walks up from the object and puts each parent's name in front: "Leaf", "Child/Leaf",
// "Root/Child/Leaf". Siblings with the same name get the same path.
std::string JsonFieldWriter::ObjectPath(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().Parent(); t; t = t->Parent()) path = t->gameObject().name + "/" + path;
  return path;
}

json JsonFieldWriter::Reference(const ObjectRef& ref) {
  GameObject* target = ref.Get();
  return target ? json(ObjectPath(*target)) : json(nullptr);
}

void JsonFieldWriter::Field(std::string_view name, bool& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, int& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, float& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, std::string& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, Vec3& value) { Slot(name) = ToJson(value); }
void JsonFieldWriter::Field(std::string_view name, Quat& value) { Slot(name) = ToJson(value); }
void JsonFieldWriter::Field(std::string_view name, Color& value) { Slot(name) = {value.r, value.g, value.b, value.a}; }
void JsonFieldWriter::Field(std::string_view name, ObjectRef& value) { Slot(name) = Reference(value); }
void JsonFieldWriter::Field(std::string_view name, PrefabRef& value) { Slot(name) = value.Name(); }

void JsonFieldWriter::Field(std::string_view name, std::vector<ObjectRef>& value) {
  // Starts as an array because a default json is null, and an empty list would then be written as
  // null.
  json list = json::array();
  for (const ObjectRef& r : value) list.push_back(Reference(r));
  Slot(name) = std::move(list);
}

void JsonFieldWriter::Field(std::string_view name, std::vector<std::string>& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, std::vector<float>& value) { Slot(name) = value; }

void JsonFieldWriter::EnumField(std::string_view name, int& value, std::initializer_list<const char*> members) {
  // A value outside the member list is written as its number, so a dump still shows it.
  if (value >= 0 && value < int(members.size())) Slot(name) = members.begin()[value];
  else Slot(name) = value;
}

}  // namespace engine
