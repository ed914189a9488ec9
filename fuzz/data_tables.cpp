// A data table: parsed, then every value read in every way a table reader may.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/resources/JsonNode.h"

namespace {

void Walk(const engine::JsonNode& node) {
  // An explicit stack instead of recursion, so deeply nested input does not use up the call stack
  // here.
  std::vector<engine::JsonNode> pending{node};
  while (!pending.empty()) {
    // Copied before the pop, which destroys the element in the vector.
    const engine::JsonNode n = pending.back();
    pending.pop_back();
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto read : {+[](const engine::JsonNode& v) { (void)v.Text(); }, +[](const engine::JsonNode& v) { (void)v.ToInt(); },
                      +[](const engine::JsonNode& v) { (void)v.ToFloat(); }, +[](const engine::JsonNode& v) { (void)v.ToBool(); }}) {
      // Caught per read, so a value that refuses one conversion still gets the others.
      try {
        read(n);
      } catch (const engine::DataError&) {
      }
    }
    for (const std::string& key : n.Keys()) pending.push_back(n[key]);
    for (size_t i = 0; i < n.Size() && n.IsArray(); ++i) pending.push_back(n[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  try {
    Walk(engine::JsonNode::Parse(std::string(reinterpret_cast<const char*>(data), size), "Fuzz.json"));
  } catch (const engine::DataError&) {
  }
  return 0;
}
