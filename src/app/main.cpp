/*
 * Parses the command line and exits with 2 on an invalid argument, 0 after printing the help, or
 * otherwise the runner's own result.
 */
#include <cstdio>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  app::RunOptions options;
  try {
    options = app::CommandLine::Parse(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "nubbo: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(app::CommandLine::Help().c_str(), stdout);
    return 0;
  }
  return app::Runner(options, argc > 0 ? argv[0] : nullptr).Run();
}
