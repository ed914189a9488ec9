#pragma once
#include <filesystem>

namespace app {

// A fresh folder under the system's temporary folder, removed with everything
// in it when this goes: a headless run's store, a custom map's scene file.
class TemporaryFolder {
 public:
  // In `parent`, or the system's temporary folder when that is empty.
  explicit TemporaryFolder(const std::filesystem::path& parent = {});
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
