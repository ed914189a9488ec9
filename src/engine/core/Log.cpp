/*
 * Hands each line to the installed sink or, with none set, writes it to stdout or stderr with a
 * newline.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

void Log::Info(std::string_view line) {
  if (auto& s = CurrentSink()) return s(line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void Log::Error(std::string_view line) {
  if (auto& s = CurrentSink()) return s(line);
  // Earlier Info lines still in stdout's buffer must come out ahead of this error.
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

}  // namespace engine
