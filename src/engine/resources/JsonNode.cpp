/*
 * Turns JSON text into one shared, ordered tree and answers lookups and conversions on places in
 * it. Parse feeds the library's SAX events to OrderedTreeBuilder, indexes the large objects, then
 * returns a node for the root. Lookups yield further nodes that share the document and carry a
 * longer path, whether or not the place exists. Conversions check the value's kind and hand
 * mismatches to Fail, which adds file and path to the message. The tree must stay unchanged after
 * indexing, because nodes and index hold addresses inside it.
 */
#include "engine/resources/JsonNode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/DataError.h"
#include "engine/core/DecimalText.h"
#include "engine/core/TextExcerpt.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Owns the tree together with the index that points into it. A copy's index would still refer to
// the original's tree, so it is built once behind a shared_ptr and stays there.
struct JsonNode::Document {
  Json root;
  std::string file;
  // Members of the larger objects by key: an ordered object finds a key by
  // walking its members, and a table of thousands of texts is looked up once per key.
  std::unordered_map<const Json*, std::unordered_map<std::string_view, const Json*>> members;

  // Visits the whole tree with an explicit stack instead of recursion. Call it once the tree is
  // complete: a later insertion could move members and leave the index dangling.
  void IndexLargeObjects() {
    std::vector<const Json*> pending{&root};
    while (!pending.empty()) {
      const Json* value = pending.back();
      pending.pop_back();
      // An object of 16 members is still walked on lookup; one of 17 gets a hash table.
      if (value->is_object() && value->size() > kIndexedObjectSize) {
        auto& byKey = members[value];
        byKey.reserve(value->size());
        // The string_view keys borrow the characters of the tree's own keys, so nothing is copied.
        for (auto it = value->begin(); it != value->end(); ++it) byKey.emplace(it.key(), &*it);
      }
      // Small containers are pushed too, since a large object may lie inside them.
      if (value->is_structured())
        for (const Json& child : *value) pending.push_back(&child);
    }
  }

  static constexpr size_t kIndexedObjectSize = 16;
};

namespace {

// The pointer must be non-null and come from a Document's tree; callers test `value` first.
const Json& AsJson(const void* value) { return *static_cast<const Json*>(value); }

// Range where a number reads best written out in full; beyond it, with an exponent.
constexpr double kSmallestFixed = 1e-7;
constexpr double kLargestFixed = 1e21;
constexpr size_t kQuotedTextLimit = 40;  // characters of a wrong text shown in an error

// Gives a number as text for both Text() and error messages, so the two agree.
std::string NumberText(double number) {
  const double magnitude = std::fabs(number);
  // Zero is named separately because its magnitude is below kSmallestFixed. 1e-7 is still written
  // out, while 1e21 already takes an exponent.
  const bool fixed = number == 0 || (magnitude >= kSmallestFixed && magnitude < kLargestFixed);
  return DecimalText::Shortest(number, fixed ? DecimalText::Form::fixed : DecimalText::Form::scientific);
}

// Succeeds only if the entire text is the number; "12x" is refused because parsing stops at the x.
// For integers, from_chars also refuses leading spaces and a plus sign.
template <typename Number>
bool ParseWhole(std::string_view text, Number& result) {
  if constexpr (std::is_floating_point_v<Number>) {
    return DecimalText::Parse(text, result);
  } else {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, result);
    return !text.empty() && error == std::errc() && stop == end;
  }
}

// Accepts 3.0 but not 3.5, an infinity or a NaN. Both limits of int are exact as doubles, so the
// comparisons do not round, and the cast that follows in ToInt is well defined.
bool FitsInt(double number) {
  return std::isfinite(number) && number == std::trunc(number) &&
         number >= static_cast<double>(std::numeric_limits<int>::min()) &&
         number <= static_cast<double>(std::numeric_limits<int>::max());
}

// Serves the 64-bit integers; a double picks the overload above. in_range compares signed and
// unsigned values correctly, without a wrapping conversion.
template <typename Whole>
bool FitsInt(Whole number) {
  return std::in_range<int>(number);
}

// nlohmann reports the offset of the byte it stopped at; editors count lines and columns from 1.
std::string LineAndColumn(std::string_view text, size_t byte) {
  // Clamped, because the reported position can lie past the last character when the text ends too
  // early.
  const size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
  const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  const size_t lineStart = text.rfind('\n', at == 0 ? std::string_view::npos : at - 1);
  const size_t column = lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message after its own position, e.g. "syntax error while parsing value - ...".
std::string ParseProblem(const std::string& message) {
  // Our own position is printed instead, so the library's is cut off. A message without this
  // pattern is passed on whole.
  const size_t column = message.find(", column ");
  const size_t colon = column == std::string::npos ? std::string::npos : message.find(": ", column);
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

// Builds the ordered tree in one pass. The library's own parser finds each new key
// by walking the members already read, which makes a table of many entries
// quadratic; here each open object keeps its keys in a hash table while it is read.
// A key read twice keeps its first place and its last value, as the library does.
class OrderedTreeBuilder {
 public:
  // Both references are kept, so the tree and the file name must outlive the builder.
  OrderedTreeBuilder(Json& root, const std::string& file) : root_(root), file_(file) {}

  bool null() { return Place(nullptr), true; }
  bool boolean(bool v) { return Place(v), true; }
  bool number_integer(Json::number_integer_t v) { return Place(v), true; }
  bool number_unsigned(Json::number_unsigned_t v) { return Place(v), true; }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Place(v), true; }
  bool string(Json::string_t& v) { return Place(std::move(v)), true; }
  bool binary(Json::binary_t& v) { return Place(Json::binary(std::move(v))), true; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // Prepares the slot for the value that follows. For {"a":1,"b":2,"a":3} the second "a" finds
  // place 0, so 3 replaces 1 and the order stays a, b.
  bool key(Json::string_t& key) {
    Json::object_t& object = open_.back()->get_ref<Json::object_t&>();
    // Places are stored as indices because the member vector may reallocate as it grows. The map
    // copies the key here, which leaves it free to be moved below.
    const auto [at, fresh] = keys_.back().try_emplace(key, object.size());
    // Calls the underlying vector directly; the ordered map's own emplace would search the members
    // for the key first.
    if (fresh) object.Container::emplace_back(std::move(key), nullptr);
    // Taken anew after each key, since the emplace above may have moved the members.
    member_ = &(object.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
    return true;
  }
  // The template keeps the exception's static type, so the rethrown copy still reaches the
  // matching catch clause in Parse.
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }

 private:
  // Deeper than any table by far; the limit keeps whatever walks the tree off the end of the stack.
  static constexpr size_t kMaxNesting = 512;

  // Stores a value as the root, as the next array element or in the slot of the last key, and
  // returns its address for Open.
  Json* Place(Json value) {
    if (open_.empty()) return &(root_ = std::move(value));
    Json& parent = *open_.back();
    if (parent.is_array()) {
      Json::array_t& array = parent.get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    return &(*member_ = std::move(value));
  }
  bool Open(Json container) {
    // Checked before the push: 512 containers may be open at once and the 513th throws.
    if (open_.size() >= kMaxNesting)
      throw DataError(file_, "", "nested more than " + std::to_string(kMaxNesting) + " levels deep");
    // The stored address stays valid while the container is open, because its parent gets no new
    // entries until it closes.
    open_.push_back(Place(std::move(container)));
    keys_.emplace_back();
    return true;
  }
  // open_ and keys_ grow and shrink together, so their last entries describe the same container.
  bool Close() {
    open_.pop_back();
    keys_.pop_back();
    return true;
  }

  Json& root_;
  const std::string& file_;
  std::vector<Json*> open_;  // the containers being read, outermost first
  std::vector<std::unordered_map<std::string, size_t>> keys_;  // for each, its keys' places
  Json* member_ = nullptr;  // where the value after the last key goes
};

}  // namespace

JsonNode::JsonNode(std::shared_ptr<const Document> doc, const void* at, std::string where)
    : document(std::move(doc)), value(at), path(std::move(where)) {}

// Errors with a byte position are reported by line and column; other library errors, such as a
// number too large for a double, carry only their message.
JsonNode JsonNode::Parse(std::string_view text, const std::string& fileForErrors) {
  auto doc = std::make_shared<Document>();
  doc->file = fileForErrors;
  try {
    OrderedTreeBuilder builder(doc->root, fileForErrors);
    // The result can be ignored: every callback returns true or throws.
    Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::parse_error& e) {
    throw DataError(fileForErrors, LineAndColumn(text, e.byte), ParseProblem(e.what()));
  } catch (const Json::exception& e) {
    throw DataError(fileForErrors, "", e.what());
  }
  doc->IndexLargeObjects();
  // Taken before `doc` is moved from, as argument evaluation has no fixed order. Moving the
  // shared_ptr leaves the Document where it is.
  const void* root = &doc->root;
  return JsonNode(std::move(doc), root, "");
}

// The path grows even when the member is absent, so a later error names the full chain that was
// asked for: "[2][4]" and "Name" give "[2][4].Name".
JsonNode JsonNode::operator[](std::string_view key) const {
  std::string where = path.empty() ? std::string(key) : path + "." + std::string(key);
  const void* member = nullptr;
  if (value && AsJson(value).is_object()) {
    const Json& object = AsJson(value);
    // An indexed object is answered by its index alone; a miss there is final and needs no walk. A
    // non-null `value` implies a document, so the dereference holds.
    if (auto indexed = document->members.find(&object); indexed != document->members.end()) {
      if (auto it = indexed->second.find(key); it != indexed->second.end()) member = it->second;
    } else if (auto it = object.find(key); it != object.end()) {
      member = &*it;
    }
  }
  return JsonNode(document, member, std::move(where));
}

JsonNode JsonNode::operator[](size_t index) const {
  std::string where = path + "[" + std::to_string(index) + "]";
  const void* element = nullptr;
  if (value && AsJson(value).is_array() && index < AsJson(value).size()) element = &AsJson(value)[index];
  return JsonNode(document, element, std::move(where));
}

// Covers the scalar kinds; arrays, objects and binary data end in Fail, which does not return.
std::optional<std::string> JsonNode::Text() const {
  if (IsNull()) return std::nullopt;
  const Json& json = AsJson(value);
  switch (json.type()) {
    case Json::value_t::string: return json.get_ref<const std::string&>();
    case Json::value_t::number_integer: return std::to_string(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(json.get<std::uint64_t>());
    case Json::value_t::number_float: return NumberText(json.get<double>());
    case Json::value_t::boolean: return json.get<bool>() ? "true" : "false";
    default: Fail("expected a text, found " + Kind());
  }
}

// Each branch returns only when the value fits; otherwise control falls through to the shared
// Fail. The number 2.0 gives 2, but the text "2.0" is refused, because whole-number parsing stops
// at the dot.
int JsonNode::ToInt() const {
  if (!IsNull()) {
    const Json& json = AsJson(value);
    // The library counts unsigned values as integers too, hence the exclusion; large ones must be
    // read as uint64.
    if (json.is_number_integer() && !json.is_number_unsigned()) {
      if (const auto n = json.get<std::int64_t>(); FitsInt(n)) return static_cast<int>(n);
    } else if (json.is_number_unsigned()) {
      if (const auto n = json.get<std::uint64_t>(); FitsInt(n)) return static_cast<int>(n);
    } else if (json.is_number_float()) {
      if (const double n = json.get<double>(); FitsInt(n)) return static_cast<int>(n);
    } else if (json.is_string()) {
      std::int64_t n = 0;
      if (ParseWhole(json.get_ref<const std::string&>(), n) && FitsInt(n)) return static_cast<int>(n);
    }
  }
  Fail("expected a whole number, found " + Kind());
}

float JsonNode::ToFloat() const {
  if (!IsNull()) {
    const Json& json = AsJson(value);
    if (json.is_number()) {
      const double n = json.get<double>();
      // Tested before the cast, since converting a double beyond float's range is undefined.
      if (std::fabs(n) <= double(std::numeric_limits<float>::max())) return static_cast<float>(n);
    }
    if (json.is_string()) {
      float n = 0;
      if (ParseWhole(json.get_ref<const std::string&>(), n) && std::isfinite(n)) return n;
    }
  }
  Fail("expected a number, found " + Kind());
}

// Texts must match exactly: "True" and the number 1 both fail.
bool JsonNode::ToBool() const {
  if (!IsNull()) {
    const Json& json = AsJson(value);
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_string() && json.get_ref<const std::string&>() == "true") return true;
    if (json.is_string() && json.get_ref<const std::string&>() == "false") return false;
  }
  Fail("expected true or false, found " + Kind());
}

bool JsonNode::IsNull() const { return !value || AsJson(value).is_null(); }
bool JsonNode::IsArray() const { return value && AsJson(value).is_array(); }
bool JsonNode::IsObject() const { return value && AsJson(value).is_object(); }
bool JsonNode::IsString() const { return value && AsJson(value).is_string(); }
bool JsonNode::IsNumber() const { return value && AsJson(value).is_number(); }
bool JsonNode::IsBool() const { return value && AsJson(value).is_boolean(); }

size_t JsonNode::Size() const { return IsArray() || IsObject() ? AsJson(value).size() : 0; }

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  keys.reserve(AsJson(value).size());
  for (auto it = AsJson(value).begin(); it != AsJson(value).end(); ++it) keys.push_back(it.key());
  return keys;
}

// Returns a reference, so a node without a document needs a string that outlives the call.
const std::string& JsonNode::File() const {
  static const std::string noFile = "(no file)";
  return document ? document->file : noFile;
}

void JsonNode::Fail(const std::string& what) const { throw DataError(File(), Path(), what); }

// Describes the value for the "found ..." part of messages. Numbers go through Text(), which
// cannot fail for them, so no error arises while one is being worded.
std::string JsonNode::Kind() const {
  if (!value) return "nothing (no such key or index)";
  const Json& json = AsJson(value);
  switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::boolean: return json.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      return "text \"" + TextExcerpt::Of(json.get_ref<const std::string&>(), kQuotedTextLimit) + "\"";
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + *Text();
    default: return "binary data";
  }
}

}  // namespace engine
