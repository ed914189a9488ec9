/*
 * Plays touches tied to the hero's position alongside touches tied to frame numbers, both from one
 * text. The constructor splits the text: route lines become steps, and the rest goes to a
 * ScriptedInputSource. Each Poll lets the frame script act first, then handles the route's own
 * press at the screen centre. Steps are played strictly in file order, one at a time.
 */
#include "app/HeroRouteInput.h"

#include <sstream>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace app {

namespace {

constexpr const char* kRouteMark = "x";

// The first word of a line, comments left out.
std::string FirstWord(std::string line) {
  if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
  std::istringstream in(line);
  std::string first;
  in >> first;
  return first;
}

}  // namespace

bool HeroRouteInput::HasRoute(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (FirstWord(line) == kRouteMark) return true;
  return false;
}

HeroRouteInput::HeroRouteInput(const std::string& text, const std::string& file) {
  // Route lines are read here and blanked for the frame script, so that its
  // messages keep the file's line numbers.
  std::istringstream lines(text);
  std::string frameLines;
  int lineNo = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNo;
    if (FirstWord(line) != kRouteMark) {
      frameLines += line + "\n";
      continue;
    }
    frameLines += "\n";
    std::string body = line.substr(0, line.find('#'));
    std::istringstream in(body);
    std::string mark, verb, rest;
    // A tap is a hold of one frame: pressed on frame 100, released on 101.
    Step step{0, 1};
    bool ok = bool(in >> mark >> step.x >> verb);
    if (ok && verb == "hold") {
      long long n = 0;
      ok = bool(in >> n) && n >= 1;
      step.holdFrames = std::uint64_t(n);
    } else {
      ok = ok && verb == "tap";
    }
    // A word left over after a complete step is an error too, as in "x 42.5 tap 3".
    if (!ok || (in >> rest))
      throw engine::DataError(file, "line " + std::to_string(lineNo),
                              "expected: x <position> tap, or x <position> hold <frames>, in \"" + line + "\"");
    steps_.push_back(step);
  }
  frames_ = engine::ScriptedInputSource::Parse(frameLines, file);
}

void HeroRouteInput::Poll(engine::Input& input, std::uint64_t frame) {
  frames_.Poll(input, frame);
  const engine::Vec3 centre{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f, 0};
  if (holding_) {
    // lastX_ stays as it was at the press during a hold. A step passed meanwhile is thus noticed
    // on the release frame and pressed then.
    if (frame < releaseFrame_) return;
    input.PointerRelease(centre);
    holding_ = false;
  }
  if (!world_ || next_ >= steps_.size()) return;
  if (!hero_) hero_ = engine::ObjectRef(world_->FindWithTag("Player"));
  if (!hero_) {
    // Forget the old position, so that a hero appearing elsewhere does not count as having crossed
    // the step.
    heroSeen_ = false;
    return;
  }
  const float x = hero_->transform().Position().x;
  const Step& step = steps_[next_];
  // Reached when the hero lands on the position or crosses it in either direction: for 42.5, going
  // from 42.3 to 42.6 counts. The first sighting has no earlier position to compare.
  const bool reached = x == step.x || (heroSeen_ && (lastX_ < step.x) != (x < step.x));
  lastX_ = x;
  heroSeen_ = true;
  if (!reached) return;
  input.PointerPress(centre);
  holding_ = true;
  releaseFrame_ = frame + step.holdFrames;
  ++next_;
}

}  // namespace app
