/*
 * Reads a text script of input events, keeps them in a multimap keyed by frame, plays them into an
 * Input and writes them back as text. Load hands a file's contents to Parse, which turns each
 * event line into one or two stored events or throws a DataError. Poll replays the events of the
 * frame it is given and changes nothing in the script, so a frame can be played again or out of
 * order.
 */
#include "engine/input/ScriptedInputSource.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/DecimalText.h"
#include "engine/core/TextExcerpt.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// These are the words Parse reads after the frame number, so "nav left" comes back as a verb and
// its direction.
const char* KindName(ScriptedInputSource::Kind k) {
  switch (k) {
    case ScriptedInputSource::Kind::Down: return "down";
    case ScriptedInputSource::Kind::Up: return "up";
    case ScriptedInputSource::Kind::Move: return "move";
    case ScriptedInputSource::Kind::Back: return "back";
    case ScriptedInputSource::Kind::FocusOn: return "focus on";
    case ScriptedInputSource::Kind::FocusOff: return "focus off";
    case ScriptedInputSource::Kind::NavLeft: return "nav left";
    case ScriptedInputSource::Kind::NavRight: return "nav right";
    case ScriptedInputSource::Kind::NavUp: return "nav up";
    case ScriptedInputSource::Kind::NavDown: return "nav down";
    case ScriptedInputSource::Kind::Submit: return "submit";
  }
  return "?";
}

}  // namespace

ScriptedInputSource ScriptedInputSource::Parse(const std::string& text, const std::string& file) {
  ScriptedInputSource script;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // The comment goes before the line is split, so a line holding only a comment has no words and
    // is skipped like a blank one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> words;
    {
      std::istringstream in(line);
      for (std::string word; in >> word;) words.push_back(std::move(word));
    }
    if (words.empty()) continue;
    // Builds the error without throwing it, so each caller writes "throw fail(...)" and the end of
    // that path is plain to see.
    auto fail = [&](const std::string& what) -> DataError {
      return DataError(file, "line " + std::to_string(lineNo), what + " in \"" + TextExcerpt::Of(line, kQuotedLine) + "\"");
    };
    // Each word is read whole: "12x", "1e99" or "nan" is not a number here.
    size_t next = 0;
    // Gives null once the words run out. The two readers below refuse null, so a missing number
    // fails just as a malformed one does.
    auto word = [&]() -> const std::string* { return next < words.size() ? &words[next++] : nullptr; };
    auto number = [&](const std::string* w, float& out) {
      return w && DecimalText::Parse(*w, out) && std::isfinite(out);
    };
    // For an unsigned type from_chars takes no minus sign and reports overflow, so "-1" and a
    // number too big for 64 bits are both refused.
    auto whole = [&](const std::string* w, std::uint64_t& out) {
      if (!w) return false;
      const auto [end, error] = std::from_chars(w->data(), w->data() + w->size(), out);
      return error == std::errc() && end == w->data() + w->size();
    };
    auto finish = [&] {
      if (next < words.size()) throw fail("unexpected \"" + TextExcerpt::Of(words[next], kQuotedLine) + "\"");
    };

    const std::string& first = *word();
    if (first == "screen") {
      std::uint64_t w = 0, h = 0;
      float dpi = 96;
      // The upper limit also keeps both sides in range for the casts to int below.
      if (!whole(word(), w) || !whole(word(), h) || w == 0 || h == 0 || w > kMaxScreenSide || h > kMaxScreenSide)
        throw fail("expected: screen <width> <height> [dpi]");
      // With no third value the dpi stays at 96.
      if (const std::string* d = word(); d && (!number(d, dpi) || dpi <= 0)) throw fail("the dpi must be a positive number");
      finish();
      script.SetScreen(int(w), int(h), dpi);
      continue;
    }
    std::uint64_t frame = 0;
    if (!whole(&first, frame)) throw fail("expected a frame number or \"screen\"");
    if (frame > kMaxFrame) throw fail("frame " + first + " is past the last a replay may have (" + std::to_string(kMaxFrame) + ")");
    const std::string* verbWord = word();
    if (!verbWord) throw fail("missing event");
    const std::string& verb = *verbWord;
    // With no words left the event stays centred. A lone x fails, because the read of y then gets
    // null.
    auto readPosition = [&](Event& e) {
      if (next == words.size()) return;
      float x = 0, y = 0;
      if (!number(word(), x) || !number(word(), y)) throw fail("a position is two numbers, x and y");
      e.centred = false;
      e.position = {x, y, 0};
    };
    // Starts as a centred Down; the branches below change only what differs.
    Event e{frame, Kind::Down, true, {}};
    if (verb == "down" || verb == "up" || verb == "tap") {
      // A tap lets go a frame later, which must still be a frame of the run.
      if (verb == "tap" && frame == kMaxFrame) throw fail("a tap on frame " + first + " lets go past the last frame");
      readPosition(e);
      e.kind = verb == "up" ? Kind::Up : Kind::Down;
      finish();
      script.Add(e);
      if (verb == "tap") script.Add({frame + 1, Kind::Up, e.centred, e.position});
    } else if (verb == "hold") {
      std::uint64_t n = 0;
      // The frame is already known to be at most kMaxFrame, so the subtraction cannot wrap.
      // Comparing n with the frames left, rather than testing frame + n, keeps a huge n from
      // overflowing: at frame 215990 at most 10 is accepted.
      if (!whole(word(), n) || n < 1 || n > kMaxFrame - frame) throw fail("expected: hold <frames> [x y]");
      readPosition(e);
      finish();
      script.Add(e);
      // "10 hold 3 40 50" stores a Down at frame 10 and an Up at frame 13, both at (40, 50).
      script.Add({frame + n, Kind::Up, e.centred, e.position});
    } else if (verb == "move") {
      e.kind = Kind::Move;
      readPosition(e);
      // Still centred here means that readPosition found no words.
      if (e.centred) throw fail("move needs x and y");
      finish();
      script.Add(e);
    } else if (verb == "back" || verb == "submit") {
      e.kind = verb == "back" ? Kind::Back : Kind::Submit;
      finish();
      script.Add(e);
    } else if (verb == "focus") {
      const std::string* state = word();
      if (!state || (*state != "on" && *state != "off")) throw fail("expected: focus on|off");
      e.kind = *state == "on" ? Kind::FocusOn : Kind::FocusOff;
      finish();
      script.Add(e);
    } else if (verb == "nav") {
      const std::string* direction = word();
      const std::string d = direction ? *direction : "";
      if (d == "left") e.kind = Kind::NavLeft;
      else if (d == "right") e.kind = Kind::NavRight;
      else if (d == "up") e.kind = Kind::NavUp;
      else if (d == "down") e.kind = Kind::NavDown;
      else throw fail("expected: nav left|right|up|down");
      finish();
      script.Add(e);
    } else {
      throw fail("unknown event \"" + TextExcerpt::Of(verb, kQuotedLine) + "\"");
    }
  }
  return script;
}

ScriptedInputSource ScriptedInputSource::Load(const std::string& path) {
  return Parse(ReadWholeFile(path), path);
}

std::string ScriptedInputSource::ReadWholeFile(const std::string& path) {
  std::error_code error;
  // With an error code is_directory returns false instead of throwing when the path cannot be
  // examined, which leaves the failure to the open below.
  if (std::filesystem::is_directory(path, error)) throw DataError(path, "", "is a folder, not an input file");
  std::ifstream f(path, std::ios::binary);
  if (!f) throw DataError(path, "", "cannot open input file");
  std::ostringstream s;
  // Copying an empty file sets the fail bit on s, not on f, so an empty file gives empty text and
  // no error.
  s << f.rdbuf();
  if (f.bad()) throw DataError(path, "", "cannot read input file");
  return s.str();
}

// A multimap puts equal keys in order of insertion, which is what makes the events of one frame
// play in the order they were added.
void ScriptedInputSource::Add(Event event) { events_.emplace(event.frame, event); }

void ScriptedInputSource::Poll(Input& input, std::uint64_t frame) {
  // Set on each poll, before the events, so the Input has the same screen that centred positions
  // are worked out from.
  input.SetScreen(width_, height_, dpi_);
  auto [from, to] = events_.equal_range(frame);
  for (auto it = from; it != to; ++it) {
    const Event& e = it->second;
    // The centre is found at play time, so a later SetScreen moves it too; at 1280 by 720 it is
    // (640, 360).
    Vec3 p = e.centred ? Vec3{width_ * 0.5f, height_ * 0.5f, 0} : e.position;
    switch (e.kind) {
      case Kind::Down: input.PointerPress(p); break;
      case Kind::Up: input.PointerRelease(p); break;
      case Kind::Move: input.PointerMove(p); break;
      case Kind::Back: input.BackPress(); break;
      case Kind::FocusOn: input.SetFocus(true); break;
      case Kind::FocusOff: input.SetFocus(false); break;
      case Kind::NavLeft: input.NavigatePress(-1, 0); break;
      case Kind::NavRight: input.NavigatePress(1, 0); break;
      case Kind::NavUp: input.NavigatePress(0, 1); break;
      case Kind::NavDown: input.NavigatePress(0, -1); break;
      case Kind::Submit: input.SubmitPress(); break;
    }
  }
}

std::uint64_t ScriptedInputSource::EndFrame() const {
  // The map is sorted by frame, so its last key is the highest: a last event at frame 12 gives 13,
  // and an empty script gives 0.
  return events_.empty() ? 0 : events_.rbegin()->first + 1;
}

std::vector<ScriptedInputSource::Event> ScriptedInputSource::Events() const {
  std::vector<Event> events;
  events.reserve(events_.size());
  for (const auto& [frame, e] : events_) events.push_back(e);
  return events;
}

std::string ScriptedInputSource::ToText() const {
  std::ostringstream out;
  out << "screen " << width_ << ' ' << height_ << ' ' << dpi_ << '\n';
  for (auto& [frame, e] : events_) {
    out << frame << ' ' << KindName(e.kind);
    // A centred event is written without a position, so Parse reads it back as centred. Taps and
    // holds come out as separate down and up lines.
    if (!e.centred && (e.kind == Kind::Down || e.kind == Kind::Up || e.kind == Kind::Move))
      out << ' ' << e.position.x << ' ' << e.position.y;
    out << '\n';
  }
  return out.str();
}

}  // namespace engine
