/*
 * Runs both texts through JsonDocument::Parse, patches a copy of the first and turns the library's
 * exception for a failed operation into a DataError.
 */
#include "engine/scene/JsonPatch.h"

#include "engine/core/DataError.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

std::string JsonPatch::Apply(std::string_view document, std::string_view patch, int indent) {
  const nlohmann::json base = JsonDocument::Parse(document, "document");
  const nlohmann::json edits = JsonDocument::Parse(patch, "patch");
  try {
    return base.patch(edits).dump(indent);
  } catch (const nlohmann::json::exception& e) {
    throw DataError("patch", "", e.what());
  }
}

}  // namespace engine
