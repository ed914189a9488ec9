#pragma once
#include <string>

#include "app/CommandLine.h"

namespace app {

// Puts a game together for one run: resources, project settings, the component
// registry, the scene loader, the store, the clock, input, sound and drawing for
// the chosen backend (a window, or headless), then runs the frame loop.
class Runner {
 public:
  Runner(RunOptions options, const char* argv0) : options_(std::move(options)), argv0_(argv0) {}
  // Returns the process exit code. Bad data ends the run with one clear line and 2.
  int Run();

 private:
  int RunChecked();
  RunOptions options_;
  const char* argv0_;
};

}  // namespace app
