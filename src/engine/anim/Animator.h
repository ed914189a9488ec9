#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class AnimatorController;
class SpriteRenderer;
struct AnimationClip;

// Plays named states on its object: a state shows a sequence of sprite frames
// through the object's SpriteRenderer and moves tracks for alpha, scale, offset
// and rotation. Game code asks for states by name (Play("DoorOpen")).
//
// Data fields: controller (text: assets/anim/NAME.json), speed (1; 0 freezes).
//
// The controller file, assets/anim/NAME.json:
//
//   {
//     "defaultState": "Idle",              // entered when the animator wakes
//     "states": {
//       "Idle": {
//         "frames": ["actor/Idle", "actor/Blink"],  // sprite names, shown in turn
//         "frameRate": 4,                  // frames per second (default 12)
//         "loop": true,                    // default true
//         "alpha":    [[0, 1], [0.5, 0.3], [1, 1]],               // [time, factor]
//         "scale":    [[0, 1, 1], [0.25, 1.2, 0.8], [0.5, 1, 1]], // [time, x factor, y factor]
//         "offset":   [[0, 0, 0], [0.5, 0, 0.1]],                 // [time, x, y] world units
//         "rotation": [[0, 0], [1, -360]],                        // [time, degrees about z]
//         "length": 1.0,                   // seconds; default: the longer of frames / frameRate
//                                          // and the last key time
//         "next": "Idle"                   // optional: entered when a non-looping state ends
//       }
//     }
//   }
//
// Every key is optional except "states" and "defaultState"; unknown keys, key
// times that go back, and sprites that do not exist are DataErrors naming the
// file and the place. Keys are interpolated linearly; before the first key the
// first value holds, after the last key the last value. A loop wraps its time at
// its length; a non-looping state holds its last frame and values when it ends.
//
// Tracks are relative to the rest pose captured when the animator wakes (the
// object's local position, rotation and scale, and its renderer's alpha): scale
// multiplies the rest scale, offset adds to the rest position, rotation turns
// from the rest rotation, alpha multiplies the rest alpha (the colour's rgb is
// left as the renderer has it). A state drives only the properties it has tracks
// for; a property a previous state drove goes back to its rest value when a
// state without that track is entered. While a state drives a property the
// animator owns it: move such an object through a parent, or call
// CaptureRestPose after moving it.
//
// Timing: a state entered during a frame shows its first pose in that frame and
// starts counting from the next frame (LateUpdate advances by the frame time
// times the speed). A disabled animator or inactive object freezes too.
class Animator final : public Behaviour {
 public:
  using FinishedCallback = std::function<void(const std::string& state)>;

  Animator();
  ~Animator() override;

  std::string_view TypeName() const override { return "Animator"; }
  void Fields(FieldVisitor& visitor) override;

  // Loads assets/anim/NAME.json (DataError when missing or malformed) and enters
  // its default state. "" leaves the animator without states.
  void SetController(std::string name);
  const std::string& Controller() const { return controllerName_; }

  // Switches to a state. Asking for the current state does nothing unless
  // restart is true, which starts its clip over. An unknown name logs one line
  // (once per name) and keeps the current state.
  void Play(const std::string& state, bool restart = false);
  const std::string& CurrentState() const { return currentState_; }
  bool HasState(std::string_view state) const;
  std::vector<std::string> StateNames() const;

  // 1 is normal speed; 0 freezes the clip where it is (negative counts as 0).
  void SetSpeed(float speed);
  float Speed() const { return speed_; }

  // True while a state runs: false once a non-looping state has reached its end
  // (and when there is no state). A frozen animator still counts as playing.
  bool IsPlaying() const;
  // The current non-looping state has reached its end (until another state or a restart).
  bool HasFinished() const { return finished_; }
  // Time since the state began in clip lengths: a loop counts up (2.5 is half way
  // through its third run), a non-looping state stops at 1. 1 for a clip of no length.
  float NormalizedTime() const;
  // Called from LateUpdate when a non-looping state ends, before its "next"
  // state is entered; it may Play another state. Capture nothing that can die
  // before this animator's object.
  void SetFinishedCallback(FinishedCallback callback) { onFinished_ = std::move(callback); }

  // Takes the object's current local pose and its renderer's alpha as the rest
  // pose the tracks work from.
  void CaptureRestPose();

  void Awake() override;
  void LateUpdate() override;

 private:
  void Enter(const AnimationClip& clip);
  // Puts the properties the current state drives and `next` does not (all when
  // null) back to their rest values.
  void PutBackUndriven(const AnimationClip* next);
  void Apply();
  SpriteRenderer* Renderer();

  std::string controllerName_;
  float speed_ = 1;
  std::shared_ptr<const AnimatorController> controller_;
  const AnimationClip* clip_ = nullptr;  // points into controller_
  std::string currentState_;
  std::string pendingState_;  // asked for before the animator woke
  double elapsed_ = 0;        // seconds of play in the current state
  std::uint64_t enteredFrame_ = 0;
  bool finished_ = false;
  bool awake_ = false;
  FinishedCallback onFinished_;
  std::set<std::string, std::less<>> reportedUnknown_;

  Ref<SpriteRenderer> renderer_;
  int shownFrame_ = -1;
  Vec3 restPosition_;
  Quat restRotation_;
  Vec3 restScale_{1, 1, 1};
  float restAlpha_ = 1;
  bool restAlphaKnown_ = false;
  // Which properties the current state drives, so the next state can put back
  // the ones it does not.
  bool drivesAlpha_ = false, drivesScale_ = false, drivesOffset_ = false, drivesRotation_ = false;
};

}  // namespace engine
