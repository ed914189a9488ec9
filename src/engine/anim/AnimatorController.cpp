/*
 * Turns animator controller JSON into a map of clips, and checks it so thoroughly that playback
 * can rely on its states and links. Load reads the text, hands it to Parse and then looks for each
 * frame's sprite. Parse builds the clips through Reader, whose methods check a JSON value, convert
 * it, and throw a DataError with its place if it does not fit. Links between states are checked
 * only after all of them are stored, so a state may name one that comes later.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

namespace {

using nlohmann::json;

// Has to list each key that State reads: one left out here is refused as unknown before it is
// read. The error text in State repeats the list.
constexpr std::array kStateKeys{"frames", "frameRate", "loop", "length", "alpha",
                                "scale", "offset", "rotation", "next"};

// Checks and converts JSON values for Parse. It refers to the caller's file name without copying
// it, so it must not outlive that string.
struct Reader {
  const std::string& file;

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw DataError(file, place, what);
  }

  float Number(const json& v, const std::string& place) const {
    if (!v.is_number()) Fail(place, "expected a number, found " + JsonDocument::KindOf(v));
    return v.get<float>();
  }
  bool Bool(const json& v, const std::string& place) const {
    if (!v.is_boolean()) Fail(place, "expected true or false, found " + JsonDocument::KindOf(v));
    return v.get<bool>();
  }
  std::string Text(const json& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, "expected a text, found " + JsonDocument::KindOf(v));
    std::string s = v.get<std::string>();
    // Refusing an empty text means that an empty clip.next can only come from an absent key, which
    // is how Animator and Parse read it.
    if (s.empty()) Fail(place, "empty text");
    return s;
  }

  // [[time, v1, ..., vN], ...] with times ascending from 0.
  AnimationTrack Track(const json& v, const std::string& place, int values) const {
    if (!v.is_array()) Fail(place, "expected a list of keys, found " + JsonDocument::KindOf(v));
    std::vector<AnimationTrack::Key> keys;
    const std::string shape = values == 1 ? "[time, value]" : "[time, x, y]";
    for (size_t i = 0; i < v.size(); ++i) {
      // Builds the path shown in errors: a bad time in the third alpha key of "Idle" is reported
      // at states.Idle.alpha[2][0].
      const std::string at = place + "[" + std::to_string(i) + "]";
      const json& k = v[i];
      // The time takes the first entry, so a scale key needs three; [0, 1.2] is refused rather
      // than applied to both axes.
      if (!k.is_array() || k.size() != size_t(values + 1)) Fail(at, "expected a key " + shape);
      AnimationTrack::Key key;
      key.time = Number(k[0], at + "[0]");
      if (key.time < 0) Fail(at, "negative key time");
      // AnimationTrack::Evaluate does a binary search and needs this order. Equal times are
      // allowed and make a jump: with keys [0, 1], [0.5, 1], [0.5, 0], [1, 0] the value is 1 until
      // just before 0.5 and 0 from there on.
      if (!keys.empty() && key.time < keys.back().time) Fail(at, "key times must not go back");
      key.value.x = Number(k[1], at + "[1]");
      if (values > 1) key.value.y = Number(k[2], at + "[2]");
      keys.push_back(key);
    }
    return AnimationTrack(std::move(keys));
  }

  AnimationClip State(const std::string& name, const json& v) const {
    const std::string place = "states." + name;
    if (!v.is_object()) Fail(place, "expected an object, found " + JsonDocument::KindOf(v));
    for (auto& [key, value] : v.items())
      if (std::find(kStateKeys.begin(), kStateKeys.end(), key) == kStateKeys.end())
        Fail(place + "." + key,
             "unknown key (known: frames, frameRate, loop, length, alpha, scale, offset, rotation, next)");

    AnimationClip clip;
    clip.name = name;
    if (v.contains("frames")) {
      const json& f = v["frames"];
      if (!f.is_array()) Fail(place + ".frames", "expected a list of sprite names, found " + JsonDocument::KindOf(f));
      for (size_t i = 0; i < f.size(); ++i)
        clip.frames.push_back(Text(f[i], place + ".frames[" + std::to_string(i) + "]"));
    }
    if (v.contains("frameRate")) {
      clip.frameRate = Number(v["frameRate"], place + ".frameRate");
      // Also keeps the division for framesLength below from dividing by zero.
      if (clip.frameRate <= 0) Fail(place + ".frameRate", "must be above 0");
    }
    if (v.contains("loop")) clip.loop = Bool(v["loop"], place + ".loop");
    if (v.contains("alpha")) clip.alpha = Track(v["alpha"], place + ".alpha", 1);
    if (v.contains("scale")) clip.scale = Track(v["scale"], place + ".scale", 2);
    if (v.contains("offset")) clip.offset = Track(v["offset"], place + ".offset", 2);
    if (v.contains("rotation")) clip.rotation = Track(v["rotation"], place + ".rotation", 1);
    if (v.contains("next")) clip.next = Text(v["next"], place + ".next");

    // Six frames at 4 per second last 1.5 seconds; a last rotation key at 2 seconds makes the clip
    // 2 seconds long, and a loop starts its frames again for the remaining half second.
    const float framesLength = float(clip.frames.size()) / clip.frameRate;
    clip.length = std::max(
        {framesLength, clip.alpha.EndTime(), clip.scale.EndTime(), clip.offset.EndTime(), clip.rotation.EndTime()});
    // A given length replaces the computed one even when it is shorter, and frames and keys beyond
    // it are then not reached.
    if (v.contains("length")) {
      clip.length = Number(v["length"], place + ".length");
      if (clip.length < 0) Fail(place + ".length", "must not be negative");
    }
    return clip;
  }
};

}  // namespace

AnimatorController AnimatorController::Parse(std::string_view text, const std::string& fileForErrors) {
  const Reader r{fileForErrors};
  const json doc = JsonDocument::Parse(text, fileForErrors);
  if (!doc.is_object()) r.Fail("", "expected an object with \"defaultState\" and \"states\"");
  for (auto& [key, value] : doc.items())
    if (key != "defaultState" && key != "states") r.Fail(key, "unknown key (known: defaultState, states)");
  // doc is const, and nlohmann's operator[] on a const object requires the key to exist, so each
  // contains check must come before the access.
  if (!doc.contains("states")) r.Fail("states", "missing");
  const json& states = doc["states"];
  if (!states.is_object() || states.empty()) r.Fail("states", "expected an object of one or more states");
  if (!doc.contains("defaultState")) r.Fail("defaultState", "missing");

  AnimatorController c;
  c.file_ = fileForErrors;
  c.defaultState_ = r.Text(doc["defaultState"], "defaultState");
  for (auto& [name, value] : states.items()) c.states_.emplace(name, r.State(name, value));
  if (!c.Find(c.defaultState_)) r.Fail("defaultState", "no state named \"" + c.defaultState_ + "\"");
  for (auto& [name, clip] : c.states_)
    if (!clip.next.empty() && !c.Find(clip.next))
      r.Fail("states." + name + ".next", "no state named \"" + clip.next + "\"");
  return c;
}

AnimatorController AnimatorController::Load(const Resources& resources, const std::string& name) {
  const std::string relative = "anim/" + name + ".json";
  AnimatorController c = Parse(resources.ReadText(relative), relative);
  for (auto& [state, clip] : c.states_)
    for (size_t i = 0; i < clip.frames.size(); ++i)
      if (!resources.Find("sprites/" + clip.frames[i] + ".svg"))
        throw DataError(relative, "states." + state + ".frames[" + std::to_string(i) + "]",
                        "missing sprite \"" + clip.frames[i] + "\"");
  return c;
}

// The pointer leads into the map and is good only while this controller lives, which is why
// Animator holds a shared_ptr to the controller next to its clip pointer.
const AnimationClip* AnimatorController::Find(std::string_view state) const {
  auto it = states_.find(state);
  return it == states_.end() ? nullptr : &it->second;
}

// Names come out in the map's sorted order, not in the order of the file.
std::vector<std::string> AnimatorController::StateNames() const {
  std::vector<std::string> names;
  for (auto& [name, clip] : states_) names.push_back(name);
  return names;
}

}  // namespace engine
