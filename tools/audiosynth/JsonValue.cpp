#include "JsonValue.h"

#include <algorithm>
#include <stdexcept>

#include "JsonParser.h"

namespace audiosynth {

JsonValue JsonValue::Parse(std::string_view text, const std::string& file) {
  return JsonParser(text, std::make_shared<const std::string>(file)).ParseDocument();
}

std::string JsonValue::Where() const {
  return (file ? *file : std::string("(no file)")) + ": " + (path.empty() ? "(top level)" : path);
}

void JsonValue::Fail(const std::string& what) const { throw std::runtime_error(Where() + ": " + what); }

bool JsonValue::Has(const std::string& key) const { return kind == Kind::Object && memberIndex.count(key) > 0; }

const JsonValue& JsonValue::At(const std::string& key) const {
  if (kind != Kind::Object) Fail("expected an object");
  const auto found = memberIndex.find(key);
  if (found == memberIndex.end()) Fail("missing \"" + key + "\"");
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
  for (const std::string& key : Keys())
    if (std::find(known.begin(), known.end(), key) == known.end()) At(key).Fail("unknown parameter");
}

}  // namespace audiosynth
