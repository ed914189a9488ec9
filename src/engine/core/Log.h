#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Plain text log lines. The game writes its own "=> ..." lines through Info;
// tests can capture every line through a sink.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);
  // Replaces where lines go (stdout / stderr by default); an empty sink restores that.
  // Returns the previous sink so a test can put it back.
  static Sink SetSink(Sink sink);
};

}  // namespace engine
