#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/input/InputSource.h"

namespace engine {

// Touches by frame, for headless runs, tests, replays and level solutions.
//
// Text format, one event a line, '#' starts a comment:
//   <frame> down [x y]        pointer goes down (pixels, y from the bottom;
//   <frame> up [x y]          default: the centre of the screen)
//   <frame> move x y
//   <frame> tap [x y]         down at frame, up at frame + 1
//   <frame> hold <n> [x y]    down at frame, up at frame + n
//   <frame> back              the back key
//   <frame> nav left|right|up|down   a menu navigation step
//   <frame> submit            the menu submit key (presses the focused widget)
//   <frame> focus on|off      the application comes back / goes to the background
//   screen <w> <h> [dpi]      screen size (before any event; default 1280 720 96)
// Frames count from 0, the first frame of the run, up to kMaxFrame. Every word
// is read whole; anything else on a line is refused with its line number.
class ScriptedInputSource final : public InputSource {
 public:
  // An hour at 60 frames a second: a replay never runs longer than this.
  static constexpr std::uint64_t kMaxFrame = 60 * 60 * 60;
  static constexpr std::uint64_t kMaxScreenSide = 16384;
  enum class Kind { Down, Up, Move, Back, FocusOn, FocusOff, NavLeft, NavRight, NavUp, NavDown, Submit };
  struct Event {
    std::uint64_t frame;
    Kind kind;
    bool centred;  // position not given: the screen centre
    Vec3 position;
  };

  ScriptedInputSource() = default;
  // Throws DataError naming the file and line for anything it cannot read.
  static ScriptedInputSource Parse(const std::string& text, const std::string& fileForErrors);
  static ScriptedInputSource Load(const std::string& path);
  // A whole input file; a folder, or a file that cannot be read, is a DataError.
  static std::string ReadWholeFile(const std::string& path);

  void Add(Event event);
  void SetScreen(int width, int height, float dpi) { width_ = width, height_ = height, dpi_ = dpi; }
  void Poll(Input& input, std::uint64_t frame) override;
  // The frame after the last event: a run needs at least this many frames.
  std::uint64_t EndFrame() const;
  // Every event, by frame (events of one frame in the order they were added).
  std::vector<Event> Events() const;
  // Writes the events back in the text format (what a recorder saves).
  std::string ToText() const;

 private:
  static constexpr size_t kQuotedLine = 80;  // bytes of a bad line shown in a message
  std::multimap<std::uint64_t, Event> events_;
  int width_ = 1280, height_ = 720;
  float dpi_ = 96;
};

}  // namespace engine
