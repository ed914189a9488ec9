#include "engine/services/SystemBrowser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The program's path: as given when it has a slash, else the first executable
// of that name on PATH; "" when there is none. Resolved before fork, because
// only async-signal-safe calls are allowed in the child of a threaded process.
std::string ResolveProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;
    std::string candidate = (std::filesystem::path(dir) / program).string();
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

SystemBrowser::~SystemBrowser() { ReapFinished(false); }

bool SystemBrowser::Open(const std::string& address) {
  ReapFinished(false);
  if (address.empty()) return false;
  const std::string program = ResolveProgram(opener_);
  if (program.empty()) {
    Log::Error("cannot open " + address + ": no " + opener_ + " on this system");
    return false;
  }
  // The exec's outcome comes back through a close-on-exec pipe: end of file
  // means the opener runs, an errno value means it could not start.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Error("cannot open " + address + ": " + std::strerror(errno));
    return false;
  }
  std::string argument0 = program;
  std::string argument1 = address;
  char* argv[] = {argument0.data(), argument1.data(), nullptr};

  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    Log::Error("cannot open " + address + ": " + std::strerror(errno));
    return false;
  }
  if (child == 0) {
    close(report[0]);
    execv(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] ssize_t ignored = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do got = read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  children_.push_back(child);
  if (got > 0) {
    ReapFinished(false);
    Log::Error("cannot open " + address + ": " + program + ": " + std::strerror(error));
    return false;
  }
  return true;
}

void SystemBrowser::ReapFinished(bool wait) {
  std::erase_if(children_, [wait](pid_t child) {
    int status = 0;
    pid_t r;
    do r = waitpid(child, &status, wait ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    return r == child || (r < 0 && errno == ECHILD);
  });
}

}  // namespace engine
