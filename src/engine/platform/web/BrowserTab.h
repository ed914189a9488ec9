#pragma once
#include "engine/services/WebBrowser.h"

namespace engine {

// The browser's opener: web addresses open in a new tab beside the game's.
class BrowserTab final : public WebBrowser {
 public:
  bool Open(const std::string& address) override;
};

}  // namespace engine
