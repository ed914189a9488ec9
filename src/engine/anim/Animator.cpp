/*
 * Plays clips by keeping a clip pointer and an elapsed time, and writing the pose for that time to
 * the object's transform and sprite renderer. SetController and Play both switch through Enter,
 * which restores what the old clip drove, resets the clock and shows the first pose; LateUpdate
 * then advances the clock and calls Apply. Poses are worked out from the captured rest values
 * rather than the last pose, so nothing accumulates from frame to frame. Before Awake, requests
 * for a controller or state are only stored.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorController.h"
#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& visitor) {
  visitor.Field("controller", controllerName_);
  visitor.Field("speed", speed_);
}

void Animator::Awake() {
  awake_ = true;
  speed_ = std::max(speed_, 0.0f);
  // Must come before SetController, which enters a state and so may already write its first pose
  // over the transform.
  CaptureRestPose();
  SetController(controllerName_);
}

void Animator::SetController(std::string name) {
  controllerName_ = std::move(name);
  if (!awake_) return;
  std::shared_ptr<const AnimatorController> loaded;
  if (!controllerName_.empty()) {
    const Resources* resources = world().GetServices().resources;
    if (!resources)
      throw DataError("anim/" + controllerName_ + ".json", "Animator on \"" + gameObject().name + "\"",
                      "no resources to read the controller from");
    // The result goes into a local first, so if loading throws, the current controller and clip
    // stay in place.
    loaded = world().SharedAsset<AnimatorController>(
        "anim/" + controllerName_, [&] { return AnimatorController::Load(*resources, controllerName_); });
  }
  // The old state's clip goes with the old controller: put back what it drove.
  PutBackUndriven(nullptr);
  // clip_ points into the old controller, which the assignment below may destroy.
  clip_ = nullptr;
  currentState_.clear();
  controller_ = std::move(loaded);
  if (!controller_) return;
  // A state asked for before Awake takes the place of the default, once. Without a controller the
  // function has already returned, so the request waits for the next SetController.
  std::string first = std::move(pendingState_);
  pendingState_.clear();
  const AnimationClip* clip = first.empty() ? nullptr : controller_->Find(first);
  if (!first.empty() && !clip) {
    reportedUnknown_.insert(first);
    Log::Error("Animator on \"" + gameObject().name + "\" (" + controller_->File() + "): no state \"" + first +
               "\"; playing \"" + controller_->DefaultState() + "\"");
  }
  // AnimatorController::Parse rejects a file whose default state does not exist, so this lookup
  // cannot give null.
  Enter(clip ? *clip : *controller_->Find(controller_->DefaultState()));
}

void Animator::Play(const std::string& state, bool restart) {
  if (!awake_) {
    pendingState_ = state;
    return;
  }
  const AnimationClip* clip = controller_ ? controller_->Find(state) : nullptr;
  if (!clip) {
    if (reportedUnknown_.insert(state).second)
      Log::Error("Animator on \"" + gameObject().name + "\"" +
                 (controller_ ? " (" + controller_->File() + ")" : std::string(" (no controller)")) +
                 ": no state \"" + state + "\"; keeping \"" + currentState_ + "\"");
    return;
  }
  // A clip that has ended is still the current one, so playing it again needs restart.
  if (clip == clip_ && !restart) return;
  Enter(*clip);
}

bool Animator::HasState(std::string_view state) const { return controller_ && controller_->Find(state); }

std::vector<std::string> Animator::StateNames() const {
  return controller_ ? controller_->StateNames() : std::vector<std::string>{};
}

void Animator::SetSpeed(float speed) { speed_ = std::max(speed, 0.0f); }

bool Animator::IsPlaying() const { return clip_ && !finished_; }

float Animator::NormalizedTime() const {
  if (!clip_ || clip_->length <= 0) return 1;
  const double t = elapsed_ / double(clip_->length);
  return float(clip_->loop ? t : std::min(t, 1.0));
}

void Animator::CaptureRestPose() {
  const Transform& t = transform();
  restPosition_ = t.LocalPosition();
  restRotation_ = t.LocalRotation();
  restScale_ = t.LocalScale();
  restAlphaKnown_ = false;
  if (SpriteRenderer* r = Renderer()) {
    restAlpha_ = r->GetColor().a;
    restAlphaKnown_ = true;
  }
}

SpriteRenderer* Animator::Renderer() {
  if (!renderer_) {
    renderer_ = gameObject().GetComponent<SpriteRenderer>();
    // If the renderer is found only after the rest pose was captured, its alpha is taken here,
    // before Apply can change it.
    if (renderer_ && !restAlphaKnown_) {
      restAlpha_ = renderer_->GetColor().a;
      restAlphaKnown_ = true;
    }
  }
  return renderer_.Get();
}

void Animator::Enter(const AnimationClip& clip) {
  // Must run while the drives flags still describe the old clip; they are set for the new one
  // below.
  PutBackUndriven(&clip);
  clip_ = &clip;
  currentState_ = clip.name;
  elapsed_ = 0;
  finished_ = false;
  enteredFrame_ = world().time.frameCount;
  // No valid index is -1, so Apply sets the sprite even when the new clip starts at the index the
  // old one was showing.
  shownFrame_ = -1;
  drivesAlpha_ = !clip.alpha.Empty();
  drivesScale_ = !clip.scale.Empty();
  drivesOffset_ = !clip.offset.Empty();
  drivesRotation_ = !clip.rotation.Empty();
  Apply();
}

void Animator::PutBackUndriven(const AnimationClip* next) {
  Transform& t = transform();
  // A property that the next clip also drives is left alone, because the Apply in Enter overwrites
  // it straight away.
  if (drivesAlpha_ && (!next || next->alpha.Empty()))
    if (SpriteRenderer* r = Renderer()) {
      Color c = r->GetColor();
      c.a = restAlpha_;
      r->SetColor(c);
    }
  if (drivesScale_ && (!next || next->scale.Empty())) t.SetLocalScale(restScale_);
  if (drivesOffset_ && (!next || next->offset.Empty())) t.SetLocalPosition(restPosition_);
  if (drivesRotation_ && (!next || next->rotation.Empty())) t.SetLocalRotation(restRotation_);
  drivesAlpha_ = drivesScale_ = drivesOffset_ = drivesRotation_ = false;
}

void Animator::Apply() {
  const AnimationClip& clip = *clip_;
  const float time = float(clip.ClipTime(elapsed_));
  SpriteRenderer* renderer = Renderer();
  const int frame = clip.FrameAt(time);
  if (renderer && frame >= 0 && frame != shownFrame_) {
    renderer->SetSprite(clip.frames[size_t(frame)]);
    shownFrame_ = frame;
  }
  if (renderer && drivesAlpha_) {
    Color c = renderer->GetColor();
    // Working from restAlpha_ keeps the factor from compounding: rest 0.8 and factor 0.5 give 0.4
    // on every call.
    c.a = restAlpha_ * clip.alpha.Evaluate(time).x;
    renderer->SetColor(c);
  }
  Transform& t = transform();
  if (drivesScale_) {
    const Vec3 f = clip.scale.Evaluate(time);
    t.SetLocalScale({restScale_.x * f.x, restScale_.y * f.y, restScale_.z});
  }
  if (drivesOffset_) {
    const Vec3 o = clip.offset.Evaluate(time);
    t.SetLocalPosition(restPosition_ + Vec3{o.x, o.y, 0});
  }
  if (drivesRotation_) t.SetLocalRotation(restRotation_ * Quat::FromZ(clip.rotation.Evaluate(time).x));
}

void Animator::LateUpdate() {
  if (!clip_ || enteredFrame_ == world().time.frameCount) return;
  const double step = double(world().time.deltaTime) * double(speed_);
  if (step <= 0) return;
  elapsed_ += step;
  // With length 1, an elapsed time of 1.02 becomes 1, so the final pose is shown and the end test
  // below holds.
  if (!clip_->loop) elapsed_ = std::min(elapsed_, double(clip_->length));
  Apply();
  if (clip_->loop || finished_ || elapsed_ < double(clip_->length)) return;
  // Set before the callback, so HasFinished is already true inside it, and later frames do not
  // report the end again.
  finished_ = true;
  // Enter clears finished_, so comparing both the clip and the flag after the callback catches a
  // restart of this clip as well as a switch to another.
  const AnimationClip* ended = clip_;
  if (onFinished_) onFinished_(ended->name);
  // Unless the callback chose another state (or restarted this one), go on to "next".
  if (clip_ == ended && finished_ && !ended->next.empty()) Play(ended->next);
}

}  // namespace engine
