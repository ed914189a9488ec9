/*
 * Offers a clip to the player only if it exists as a regular file; otherwise logs an error and
 * returns false.
 */
#include "engine/platform/web/ClipDownload.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/web/WebPage.h"

namespace engine {

bool ClipDownload::Open(const std::string& file) {
  std::error_code error;
  // The error_code overload makes a failed lookup count as no file instead of throwing.
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
    Log::Error("cannot offer " + file + " as a download: no such clip");
    return false;
  }
  WebPage::OfferDownload(file);
  return true;
}

}  // namespace engine
