#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationTrack.h"

namespace engine {

// What one animator state plays: a sequence of sprite frames at a frame rate,
// plus optional tracks for alpha, scale, offset and rotation. Loaded from an
// animator controller file (see Animator.h for the format).
struct AnimationClip {
  std::string name;                 // the state's name
  std::vector<std::string> frames;  // sprite names; empty: the sprite is left alone
  float frameRate = 12;             // frames per second
  bool loop = true;
  float length = 0;                 // seconds; the longer of the frames and the last key unless given
  AnimationTrack alpha;             // x: alpha factor on the renderer's rest alpha
  AnimationTrack scale;             // x, y: factors on the rest local scale
  AnimationTrack offset;            // x, y: world units added to the rest local position
  AnimationTrack rotation;          // x: degrees about z added to the rest local rotation
  std::string next;                 // state entered when a non-looping clip ends; "" stays

  // Seconds into the clip after `elapsed` seconds of play: wrapped for a loop,
  // held at the end otherwise.
  double ClipTime(double elapsed) const;
  // Index into frames at a clip time; -1 when there are no frames. Frames cycle
  // at the frame rate in a loop and hold the last frame otherwise.
  int FrameAt(double clipTime) const;
};

}  // namespace engine
