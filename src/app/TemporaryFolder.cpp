/*
 * Creates a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "app/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace app {

TemporaryFolder::TemporaryFolder(const std::filesystem::path& parent) {
  std::string pattern = ((parent.empty() ? std::filesystem::temp_directory_path() : parent) / "nubbo-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder in " + pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
