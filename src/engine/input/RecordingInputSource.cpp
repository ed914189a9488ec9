#include "engine/input/RecordingInputSource.h"

#include "engine/input/Input.h"

namespace engine {

void RecordingInputSource::Poll(Input& input, std::uint64_t frame) {
  inner_.Poll(input, frame);
  if (!screenKnown_) {
    recording_.SetScreen(input.ScreenWidth(), input.ScreenHeight(), input.Dpi());
    screenKnown_ = true;
  }
  using Kind = ScriptedInputSource::Kind;
  Vec3 p = input.PointerPosition();
  // An up before a down in the same frame is a quick tap that ended and began again.
  if (input.GetPointerUp() && input.GetPointer()) recording_.Add({frame, Kind::Up, false, p});
  if (input.GetPointerDown()) recording_.Add({frame, Kind::Down, false, p});
  if (input.GetPointerUp() && !input.GetPointer()) recording_.Add({frame, Kind::Up, false, p});
  if (input.GetBackDown()) recording_.Add({frame, Kind::Back, false, {}});
  int dx = 0, dy = 0;
  if (input.NavigateDown(dx, dy)) {
    // A source gives one axis a step; a diagonal is kept as its horizontal part.
    const Kind nav = dx < 0 ? Kind::NavLeft : dx > 0 ? Kind::NavRight : dy > 0 ? Kind::NavUp : Kind::NavDown;
    recording_.Add({frame, nav, false, {}});
  }
  if (input.GetSubmitDown()) recording_.Add({frame, Kind::Submit, false, {}});
  if (input.FocusLost()) recording_.Add({frame, Kind::FocusOff, false, {}});
  if (input.FocusGained()) recording_.Add({frame, Kind::FocusOn, false, {}});
}

}  // namespace engine
