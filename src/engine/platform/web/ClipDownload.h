#pragma once
#include "engine/services/WebBrowser.h"

namespace engine {

// A browser page has no pictures folder to keep a clip in: a clip saved in the page's own
// file system is offered to the player as a download instead of being opened.
class ClipDownload final : public WebBrowser {
 public:
  bool Open(const std::string& file) override;
};

}  // namespace engine
