#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Resources;

// The named states of an animator and the clip each plays, read from
// assets/anim/NAME.json (the format is described in Animator.h). Every error in
// the file is a DataError naming the file and the place.
class AnimatorController {
 public:
  // Reads "anim/NAME.json" through resources and checks that every frame's
  // sprite exists (assets/sprites/FRAME.svg).
  static AnimatorController Load(const Resources& resources, const std::string& name);
  // The file's text; fileForErrors names it in messages. Sprites are not checked.
  static AnimatorController Parse(std::string_view text, const std::string& fileForErrors);

  const std::string& File() const { return file_; }
  const std::string& DefaultState() const { return defaultState_; }
  // nullptr when there is no such state.
  const AnimationClip* Find(std::string_view state) const;
  std::vector<std::string> StateNames() const;

 private:
  std::string file_;
  std::string defaultState_;
  std::map<std::string, AnimationClip, std::less<>> states_;
};

}  // namespace engine
