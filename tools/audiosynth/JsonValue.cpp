/*
 * Reads JSON text and gives checked access to the result. Parse lets the library build its own
 * tree, then JsonValueBuilder copies that into JsonValue objects that carry file and path.
 * Children of arrays and objects both sit in `elements`; for an object, `keys` runs parallel to it
 * and `memberIndex` maps a key to its slot. The accessors check the kind first and report a
 * mismatch through Fail, which puts the place in front of the message. The readers with a fallback
 * are built on Has, At and the strict accessors.
 */
#include "JsonValue.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace audiosynth {

namespace {

using Json = nlohmann::ordered_json;

// The line of byte `offset` (1-based, as the library counts) in `text`.
long LineOf(std::string_view text, std::size_t offset) {
  const std::size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
  return 1 + std::count(text.begin(), text.begin() + static_cast<long>(end), '\n');
}

// The library's reason, without its "[json.exception...] parse error at line 1, column 2:" prefix.
std::string Reason(const std::string& message) {
  // The search starts at "column" so that an earlier ": " cannot match. If either is absent the
  // result is npos and the whole message is kept.
  const std::size_t colon = message.find(": ", message.find("column"));
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

}  // namespace

// Turns the library's tree into values that know their place.
class JsonValueBuilder {
 public:
  // Works depth first and extends the path at each level: "layers", then "layers[2]", then
  // "layers[2].wave". The file name is one shared string rather than a copy per value.
  static JsonValue Build(const Json& json, const std::shared_ptr<const std::string>& file, const std::string& path) {
    JsonValue value;
    value.file = file;
    value.path = path;
    switch (json.type()) {
      case Json::value_t::null:
      case Json::value_t::discarded: value.kind = JsonValue::Kind::Null; break;
      case Json::value_t::boolean:
        value.kind = JsonValue::Kind::Bool;
        value.boolean = json.get<bool>();
        break;
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
      case Json::value_t::number_float:
        value.kind = JsonValue::Kind::Number;
        // Integers become double as well, so beyond 2^53 they may lose their last digits.
        value.number = json.get<double>();
        break;
      case Json::value_t::string:
        value.kind = JsonValue::Kind::String;
        value.text = json.get<std::string>();
        break;
      case Json::value_t::array:
        value.kind = JsonValue::Kind::Array;
        for (const Json& element : json)
          value.elements.push_back(Build(element, file, path + "[" + std::to_string(value.elements.size()) + "]"));
        break;
      case Json::value_t::object:
        value.kind = JsonValue::Kind::Object;
        // The ordered variant of the library's type keeps members as written, so Keys() follows
        // the order of the file.
        for (const auto& [key, member] : json.items()) {
          value.memberIndex[key] = value.elements.size();
          value.keys.push_back(key);
          value.elements.push_back(Build(member, file, path.empty() ? key : path + "." + key));
        }
        break;
      case Json::value_t::binary: break;  // never parsed from text
    }
    return value;
  }
};

JsonValue JsonValue::Parse(std::string_view text, const std::string& file) {
  // A key given twice would silently lose one of its values: refused.
  std::vector<std::set<std::string>> keysSeen;
  std::string twice;
  // `keysSeen` is a stack with one set for each object still open, so a key is compared only with
  // those of its own object. {"a":{"a":1}} passes, while {"a":1,"a":2} sets `twice` to "a". Once
  // set, `twice` stays, so the first repeated key is the one reported.
  const Json::parser_callback_t check = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) keysSeen.emplace_back();
    if (event == Json::parse_event_t::object_end) keysSeen.pop_back();
    if (event == Json::parse_event_t::key && twice.empty() && !keysSeen.empty() &&
        !keysSeen.back().insert(parsed.get<std::string>()).second)
      twice = parsed.get<std::string>();
    // Returning false would make the library drop the element.
    return true;
  };
  Json json;
  try {
    json = Json::parse(text, check);
  } catch (const Json::parse_error& e) {
    throw std::runtime_error(file + ": line " + std::to_string(LineOf(text, e.byte)) + ": " + Reason(e.what()));
  }
  // Tested after the parse has finished, so a syntax error anywhere in the text is reported in
  // preference to a repeated key.
  if (!twice.empty()) throw std::runtime_error(file + ": key \"" + twice + "\" appears twice");
  return JsonValueBuilder::Build(json, std::make_shared<const std::string>(file), "");
}

std::string JsonValue::Where() const {
  return (file ? *file : std::string("(no file)")) + ": " + (path.empty() ? "(top level)" : path);
}

void JsonValue::Fail(const std::string& what) const { throw std::runtime_error(Where() + ": " + what); }

// Answers false for a value that is no object, where At would throw. A member that is present but
// null counts as present, so Number, String and Bool refuse it instead of using the fallback.
bool JsonValue::Has(const std::string& key) const { return kind == Kind::Object && memberIndex.count(key) > 0; }

const JsonValue& JsonValue::At(const std::string& key) const {
  if (kind != Kind::Object) Fail("expected an object");
  const auto found = memberIndex.find(key);
  if (found == memberIndex.end()) Fail("missing \"" + key + "\"");
  // The reference points into this value and lasts no longer than it does.
  return elements[found->second];
}

const std::vector<JsonValue>& JsonValue::Elements() const {
  if (kind != Kind::Array) Fail("expected an array");
  return elements;
}

const std::vector<std::string>& JsonValue::Keys() const {
  if (kind != Kind::Object) Fail("expected an object");
  return keys;
}

double JsonValue::AsNumber() const {
  if (kind != Kind::Number) Fail("expected a number");
  return number;
}

const std::string& JsonValue::AsString() const {
  if (kind != Kind::String) Fail("expected a text");
  return text;
}

bool JsonValue::AsBool() const {
  if (kind != Kind::Bool) Fail("expected true or false");
  return boolean;
}

double JsonValue::Number(const std::string& key, double fallback) const {
  return Has(key) ? At(key).AsNumber() : fallback;
}

std::string JsonValue::String(const std::string& key, const std::string& fallback) const {
  return Has(key) ? At(key).AsString() : fallback;
}

bool JsonValue::Bool(const std::string& key, bool fallback) const { return Has(key) ? At(key).AsBool() : fallback; }

void JsonValue::CheckKeys(const std::vector<std::string>& known) const {
  // Keys() throws unless this is an object, so the call also rejects a recipe of the wrong kind.
  // The unknown member itself reports the error, which puts its own path in the message.
  for (const std::string& key : Keys())
    if (std::find(known.begin(), known.end(), key) == known.end()) At(key).Fail("unknown parameter");
}

}  // namespace audiosynth
