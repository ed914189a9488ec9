/*
 * Reads a file into a string in binary mode, so line endings arrive unchanged on every platform.
 */
#include "TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace audiosynth {

std::string TextFile::Read(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error(file.string() + ": cannot be read");
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

}  // namespace audiosynth
