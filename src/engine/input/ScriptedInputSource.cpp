#include "engine/input/ScriptedInputSource.h"

#include <fstream>
#include <sstream>

#include "engine/core/DataError.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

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
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;
    auto fail = [&](const std::string& what) -> DataError {
      return DataError(file, "line " + std::to_string(lineNo), what + " in \"" + line + "\"");
    };
    if (first == "screen") {
      int w = 0, h = 0;
      float dpi = 96;
      if (!(in >> w >> h) || w <= 0 || h <= 0) throw fail("expected: screen <width> <height> [dpi]");
      if (!(in >> dpi)) dpi = 96;
      script.SetScreen(w, h, dpi);
      continue;
    }
    std::uint64_t frame = 0;
    try {
      size_t used = 0;
      long long f = std::stoll(first, &used);
      if (used != first.size() || f < 0) throw fail("bad frame number");
      frame = std::uint64_t(f);
    } catch (const std::logic_error&) {
      throw fail("expected a frame number or \"screen\"");
    }
    std::string verb;
    if (!(in >> verb)) throw fail("missing event");
    auto readPosition = [&](Event& e) {
      float x, y;
      if (in >> x) {
        if (!(in >> y)) throw fail("a position needs x and y");
        e.centred = false;
        e.position = {x, y, 0};
      }
    };
    Event e{frame, Kind::Down, true, {}};
    if (verb == "down" || verb == "up" || verb == "tap") {
      readPosition(e);
      e.kind = verb == "up" ? Kind::Up : Kind::Down;
      script.Add(e);
      if (verb == "tap") script.Add({frame + 1, Kind::Up, e.centred, e.position});
    } else if (verb == "hold") {
      long long n = 0;
      if (!(in >> n) || n < 1) throw fail("expected: hold <frames> [x y]");
      readPosition(e);
      script.Add(e);
      script.Add({frame + std::uint64_t(n), Kind::Up, e.centred, e.position});
    } else if (verb == "move") {
      e.kind = Kind::Move;
      readPosition(e);
      if (e.centred) throw fail("move needs x and y");
      script.Add(e);
    } else if (verb == "back") {
      e.kind = Kind::Back;
      script.Add(e);
    } else if (verb == "focus") {
      std::string state;
      in >> state;
      if (state != "on" && state != "off") throw fail("expected: focus on|off");
      e.kind = state == "on" ? Kind::FocusOn : Kind::FocusOff;
      script.Add(e);
    } else if (verb == "nav") {
      std::string direction;
      in >> direction;
      if (direction == "left") e.kind = Kind::NavLeft;
      else if (direction == "right") e.kind = Kind::NavRight;
      else if (direction == "up") e.kind = Kind::NavUp;
      else if (direction == "down") e.kind = Kind::NavDown;
      else throw fail("expected: nav left|right|up|down");
      script.Add(e);
    } else if (verb == "submit") {
      e.kind = Kind::Submit;
      script.Add(e);
    } else {
      throw fail("unknown event \"" + verb + "\"");
    }
    std::string rest;
    if (in >> rest) throw fail("unexpected \"" + rest + "\"");
  }
  return script;
}

ScriptedInputSource ScriptedInputSource::Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw DataError(path, "", "cannot open input file");
  std::ostringstream s;
  s << f.rdbuf();
  return Parse(s.str(), path);
}

void ScriptedInputSource::Add(Event event) { events_.emplace(event.frame, event); }

void ScriptedInputSource::Poll(Input& input, std::uint64_t frame) {
  input.SetScreen(width_, height_, dpi_);
  auto [from, to] = events_.equal_range(frame);
  for (auto it = from; it != to; ++it) {
    const Event& e = it->second;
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
    if (!e.centred && (e.kind == Kind::Down || e.kind == Kind::Up || e.kind == Kind::Move))
      out << ' ' << e.position.x << ' ' << e.position.y;
    out << '\n';
  }
  return out.str();
}

}  // namespace engine
