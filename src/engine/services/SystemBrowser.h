#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/WebBrowser.h"

namespace engine {

// The desktop's opener: runs `xdg-open <address>` as its own process, with the
// address as one argument of execv, never through a shell, so no character of
// an address can run a command. Open returns once the opener has started; the
// finished openers are reaped at the next Open (or by ReapFinished).
//
// The opener program is found on PATH when Open is called; tests may name
// another program (an absolute path, or a name looked up on PATH).
class SystemBrowser final : public WebBrowser {
 public:
  explicit SystemBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  SystemBrowser(const SystemBrowser&) = delete;
  SystemBrowser& operator=(const SystemBrowser&) = delete;
  ~SystemBrowser() override;

  bool Open(const std::string& address) override;

  // Collects the openers that have ended; with `wait`, waits for all of them.
  void ReapFinished(bool wait = false);

 private:
  std::string opener_;
  std::vector<pid_t> children_;
};

}  // namespace engine
