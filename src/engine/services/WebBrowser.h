#pragma once
#include <string>

namespace engine {

// Opens web addresses (and local files) in the system's browser or viewer.
class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // Starts opening `address` and returns at once; false (with one log line)
  // when the opener could not be started. An empty address opens nothing.
  virtual bool Open(const std::string& address) = 0;
};

}  // namespace engine
