/*
 * Fills a component's fields from JSON by passing a reader to the component's own Fields(), so the
 * component decides which names and types exist. Each Field overload asks Take for its name: an
 * absent name leaves the current value alone, and a present one is checked, converted and written
 * through the reference. Take also notes the name as used, which lets Apply reject leftover names
 * once the visit is over. Errors leave as a DataError whose place is the context's place plus the
 * field name.
 */
#include "engine/scene/JsonFieldReader.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/DataError.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

using nlohmann::json;

namespace {
constexpr std::string_view kEnabledKey = "enabled";
}  // namespace

// The order matters: used_ is complete only after Fields() and the enabled key have had their
// turn, so the search for unknown names comes last. By then the component has already been
// changed, so a caller that catches the DataError holds a partly or fully filled component.
void JsonFieldReader::Apply(Component& component, const json& values, const Context& context) {
  if (!values.is_object())
    throw DataError(context.file, context.place, "expected an object of field values, got " + JsonDocument::KindOf(values));
  JsonFieldReader reader(values, context);
  component.Fields(reader);
  if (const json* enabled = reader.Take(kEnabledKey)) {
    if (!enabled->is_boolean()) reader.Fail(kEnabledKey, "expected a bool, got " + JsonDocument::KindOf(*enabled));
    component.SetEnabled(enabled->get<bool>());
  }
  // With values {"speed": 4, "sped": 5} and a component that lists only speed, used_ holds just
  // speed, so sped fails here.
  for (auto& [key, value] : values.items())
    if (!reader.used_.count(key)) reader.Fail(key, "unknown field");
}

// A JSON null counts as given: the pointer is then non-null and the caller's type check decides,
// so null clears an ObjectRef or PrefabRef but is an error for a bool.
const json* JsonFieldReader::Take(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return nullptr;
  used_.insert(std::string(name));
  return &*it;
}

// Callers go on after the call as if the value had passed their check, so this has to throw and
// must not return.
void JsonFieldReader::Fail(std::string_view field, const std::string& what) const {
  throw DataError(context_.file, context_.place + "." + std::string(field), what);
}

// List items are read with the place of the whole field, so a bad item is reported without its
// index.
float JsonFieldReader::Number(std::string_view field, const json& v) const {
  return JsonDocument::ToFloat(&v, context_.file, context_.place + "." + std::string(field));
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  if (const json* v = Take(name)) {
    if (!v->is_boolean()) Fail(name, "expected a bool, got " + JsonDocument::KindOf(*v));
    value = v->get<bool>();
  }
}

void JsonFieldReader::Field(std::string_view name, int& value) {
  if (const json* v = Take(name)) {
    value = JsonDocument::ToInt(v, context_.file, context_.place + "." + std::string(name));
  }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
  if (const json* v = Take(name)) value = Number(name, *v);
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
  if (const json* v = Take(name)) {
    if (!v->is_string()) Fail(name, "expected a text, got " + JsonDocument::KindOf(*v));
    value = v->get<std::string>();
  }
}

// Two numbers give z 0, so [3, 4] becomes {3, 4, 0} and can't be told from [3, 4, 0] afterwards; a
// caller that wants to keep an old z must look at the array's size itself. The upper limit of
// three also keeps the loop inside c.
Vec3 JsonFieldReader::ReadVec3(const json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    throw DataError(file, place, "expected [x, y] or [x, y, z], got " + JsonDocument::KindOf(v));
  float c[3] = {0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) throw DataError(file, place, "expected numbers, got " + JsonDocument::KindOf(v[i]));
    c[i] = JsonDocument::ToFloat(&v[i], file, place);
  }
  return {c[0], c[1], c[2]};
}

Quat JsonFieldReader::ReadQuat(const json& v, const std::string& file, const std::string& place) {
  if (v.is_number()) return Quat::FromZ(JsonDocument::ToFloat(&v, file, place));
  if (v.is_array() && v.size() == 3) return Quat::FromEuler(ReadVec3(v, file, place));
  // Size 4 together with the four names rules out extra keys. This must hold before v[keys[i]] is
  // used, because operator[] on a const json requires the key to exist.
  if (v.is_object() && v.size() == 4 && v.contains("w") && v.contains("x") && v.contains("y") && v.contains("z")) {
    Quat q;
    float* parts[4] = {&q.w, &q.x, &q.y, &q.z};
    const char* keys[4] = {"w", "x", "y", "z"};
    for (int i = 0; i < 4; ++i) {
      if (!v[keys[i]].is_number()) throw DataError(file, place, std::string("quaternion ") + keys[i] + " must be a number");
      *parts[i] = JsonDocument::ToFloat(&v[keys[i]], file, place);
    }
    float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (length < 1e-6f) throw DataError(file, place, "quaternion of length zero");
    // A unit quaternion as written (a state dump read back) keeps its exact bits.
    if (std::fabs(length - 1) < 1e-5f) return q;
    // For {"w": 2, "x": 0, "y": 0, "z": 0} the length is 2, so the result is w 1 with the rest 0.
    // The zero-length check above keeps the divisor away from zero.
    return {q.w / length, q.x / length, q.y / length, q.z / length};
  }
  throw DataError(file, place,
                  "expected z degrees, [x, y, z] Euler degrees or {\"w\", \"x\", \"y\", \"z\"}, got " + JsonDocument::KindOf(v));
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
  if (const json* v = Take(name)) value = ReadVec3(*v, context_.file, context_.place + "." + std::string(name));
}

void JsonFieldReader::Field(std::string_view name, Quat& value) {
  if (const json* v = Take(name)) value = ReadQuat(*v, context_.file, context_.place + "." + std::string(name));
}

void JsonFieldReader::Field(std::string_view name, Color& value) {
  const json* v = Take(name);
  if (!v) return;
  if (v->is_string()) {
    if (!Color::FromHex(v->get<std::string>(), value))
      Fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + v->get<std::string>() + "\"");
    return;
  }
  if (!v->is_array() || v->size() < 3 || v->size() > 4)
    Fail(name, "expected a colour \"#rrggbb\" or [r, g, b, a], got " + JsonDocument::KindOf(*v));
  // Three numbers leave alpha at 1, so [1, 0, 0] is opaque red.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v->size(); ++i) c[i] = Number(name, (*v)[i]);
  value = {c[0], c[1], c[2], c[3]};
}

ObjectRef JsonFieldReader::Reference(std::string_view field, const json& v) const {
  if (v.is_null()) return {};
  if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string())
    Fail(field, "expected an object reference {\"ref\": \"id\"} or null, got " + JsonDocument::KindOf(v));
  std::string reference = v["ref"].get<std::string>();
  // A context without a resolve function makes non-null references fail as unknown, whereas one
  // without prefabExists merely skips the check on prefab names.
  GameObject* target = context_.resolve ? context_.resolve(reference) : nullptr;
  if (!target) Fail(field, "no object with id \"" + reference + "\" in this file");
  return ObjectRef(target);
}

void JsonFieldReader::Field(std::string_view name, ObjectRef& value) {
  if (const json* v = Take(name)) value = Reference(name, *v);
}

void JsonFieldReader::Field(std::string_view name, PrefabRef& value) {
  const json* v = Take(name);
  if (!v) return;
  if (v->is_null()) {
    value = PrefabRef();
    return;
  }
  if (!v->is_string()) Fail(name, "expected a prefab name, got " + JsonDocument::KindOf(*v));
  std::string prefab = v->get<std::string>();
  if (context_.prefabExists && !context_.prefabExists(prefab)) Fail(name, "unknown prefab \"" + prefab + "\"");
  value = PrefabRef(std::move(prefab));
}

void JsonFieldReader::Field(std::string_view name, std::vector<ObjectRef>& value) {
  const json* v = Take(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected a list of object references, got " + JsonDocument::KindOf(*v));
  // The JSON list replaces the old contents, so [] empties the field. Null items become empty
  // references and keep their position in the list.
  value.clear();
  for (const json& item : *v) value.push_back(Reference(name, item));
}

void JsonFieldReader::Field(std::string_view name, std::vector<std::string>& value) {
  const json* v = Take(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected a list of texts, got " + JsonDocument::KindOf(*v));
  value.clear();
  for (const json& item : *v) {
    if (!item.is_string()) Fail(name, "expected texts in the list, got " + JsonDocument::KindOf(item));
    value.push_back(item.get<std::string>());
  }
}

void JsonFieldReader::Field(std::string_view name, std::vector<float>& value) {
  const json* v = Take(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected a list of numbers, got " + JsonDocument::KindOf(*v));
  value.clear();
  for (const json& item : *v) value.push_back(Number(name, item));
}

// A member's value is its position in members: with "Idle", "Run", "Jump", both "Run" and 1 store
// 1, while 3 fails. Names must match exactly, case included.
void JsonFieldReader::EnumField(std::string_view name, int& value, std::initializer_list<const char*> members) {
  const json* v = Take(name);
  if (!v) return;
  std::string known;
  for (const char* m : members) known += std::string(known.empty() ? "" : ", ") + m;
  // A number written as 1.0 is held as floating point, so it is not taken as a member number and
  // ends in the wrong-type error below.
  if (v->is_number_integer()) {
    int n = JsonDocument::ToInt(v, context_.file, context_.place + "." + std::string(name));
    if (n < 0 || n >= int(members.size()))
      Fail(name, "no member number " + std::to_string(n) + " (members: " + known + ")");
    value = n;
    return;
  }
  if (!v->is_string()) Fail(name, "expected a member name (" + known + "), got " + JsonDocument::KindOf(*v));
  const std::string text = v->get<std::string>();
  int index = 0;
  for (const char* m : members) {
    if (text == m) {
      value = index;
      return;
    }
    ++index;
  }
  Fail(name, "unknown member \"" + text + "\" (members: " + known + ")");
}

}  // namespace engine
