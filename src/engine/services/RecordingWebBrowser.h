#pragma once
#include <string>
#include <vector>

#include "engine/services/WebBrowser.h"

namespace engine {

// Headless: opens nothing and keeps every address asked for.
class RecordingWebBrowser final : public WebBrowser {
 public:
  bool Open(const std::string& address) override {
    if (address.empty()) return false;
    opened_.push_back(address);
    return true;
  }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
