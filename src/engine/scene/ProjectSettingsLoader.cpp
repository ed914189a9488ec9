/*
 * Reads project settings from JSON text into a ProjectSettings that starts with its defaults, so a
 * setting left out keeps its default. Parse takes the layer list first and then walks the other
 * keys, with SettingsReader checking values and naming the file and key in errors. Collision lists
 * turn layer names into indices through the list just read, or the default one when the file gives
 * none. Load fetches the text and hands it to Parse.
 */
#include "engine/scene/ProjectSettingsLoader.h"

#include <set>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

namespace {

using nlohmann::json;

// Holds only a reference to the file name, so it must not outlive the string given to Parse.
struct SettingsReader {
  const std::string& file;

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const { throw DataError(file, place, what); }

  float Number(const json& v, const std::string& key, bool positive) const {
    float f = JsonDocument::ToFloat(&v, file, key);
    if (positive && !(f > 0)) Fail(key, "must be greater than 0");
    return f;
  }

  // File order is kept because a layer's position in the list is its index in the collision
  // matrix; a repeated name would stand for two positions.
  std::vector<std::string> Names(const json& v, const std::string& key) const {
    if (!v.is_array()) Fail(key, "expected a list of names, got " + JsonDocument::KindOf(v));
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string place = key + "[" + std::to_string(i) + "]";
      if (!v[i].is_string()) Fail(place, "expected a name, got " + JsonDocument::KindOf(v[i]));
      std::string name = v[i].get<std::string>();
      if (name.empty()) Fail(place, "empty name");
      if (!seen.insert(name).second) Fail(place, "\"" + name + "\" is listed twice");
      out.push_back(std::move(name));
    }
    if (out.empty()) Fail(key, "needs at least one name");
    return out;
  }

  int Layer(const ProjectSettings& s, const std::string& name, const std::string& place) const {
    int index = s.LayerIndex(name);
    if (index < 0) Fail(place, "unknown layer \"" + name + "\"");
    return index;
  }

  // A key's list is complete: a layer it leaves out is set apart from the key's layer, and the
  // decision holds in both directions. With layers Player, Ground, Enemy and {"Enemy": ["Player"],
  // "Player": ["Ground"]}, Enemy first decides that it meets Player; Player's list then lacks
  // Enemy, so it wants 0 where 1 is set and fails, naming collisions.Enemy. A pair where neither
  // layer has a key keeps the setting it had in s.
  void Collisions(const json& v, ProjectSettings& s) const {
    if (!v.is_object()) Fail("collisions", "expected an object of layer lists, got " + JsonDocument::KindOf(v));
    const int count = int(s.layers.size());
    // decided[a][b]: -1 open, 0 apart, 1 meet; filled from each key's list.
    std::vector<std::vector<int>> decided(size_t(count), std::vector<int>(size_t(count), -1));
    // The key that settled each pair, stored flat as a * count + b: with 3 layers, pair (2, 0) is
    // at 6 and its mirror (0, 2) at 2.
    std::vector<std::string> decidedBy(size_t(count) * size_t(count));
    for (auto& [key, list] : v.items()) {
      const std::string place = "collisions." + key;
      int a = Layer(s, key, "collisions");
      std::vector<bool> meets(size_t(count), false);
      if (!list.is_array()) Fail(place, "expected a list of layer names, got " + JsonDocument::KindOf(list));
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string itemPlace = place + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) Fail(itemPlace, "expected a layer name, got " + JsonDocument::KindOf(list[i]));
        meets[size_t(Layer(s, list[i].get<std::string>(), itemPlace))] = true;
      }
      for (int b = 0; b < count; ++b) {
        int want = meets[size_t(b)] ? 1 : 0;
        int& d = decided[size_t(a)][size_t(b)];
        if (d >= 0 && d != want) {
          const std::string& other = decidedBy[size_t(a) * size_t(count) + size_t(b)];
          Fail(place, "disagrees with collisions." + other + " about whether \"" + key + "\" and \"" +
                          s.layers[size_t(b)] + "\" meet");
        }
        d = want;
        decided[size_t(b)][size_t(a)] = want;
        decidedBy[size_t(a) * size_t(count) + size_t(b)] = key;
        decidedBy[size_t(b) * size_t(count) + size_t(a)] = key;
        s.SetLayersMeet(a, b, want == 1);
      }
    }
  }
};

}  // namespace

ProjectSettings ProjectSettingsLoader::Parse(std::string_view text, const std::string& fileForErrors) {
  json doc = JsonDocument::Parse(text, fileForErrors);
  SettingsReader r{fileForErrors};
  if (!doc.is_object()) r.Fail("", "expected an object of settings, got " + JsonDocument::KindOf(doc));
  ProjectSettings s;
  // Layers first: the collision matrix refers to them by name.
  if (doc.contains("layers")) {
    s.layers = r.Names(doc["layers"], "layers");
    if (s.layers.size() > size_t(ProjectSettings::kMaxLayers))
      r.Fail("layers", "at most " + std::to_string(ProjectSettings::kMaxLayers) + " layers");
  }
  for (auto& [key, value] : doc.items()) {
    // Already read above. The library's default object type iterates keys in sorted order, so this
    // loop alone would reach "collisions" before "layers".
    if (key == "layers") continue;
    if (key == "firstScene") {
      if (!value.is_string()) r.Fail(key, "expected a scene name, got " + JsonDocument::KindOf(value));
      s.firstScene = value.get<std::string>();
    } else if (key == "collisions") {
      r.Collisions(value, s);
    } else if (key == "sortingLayers") {
      s.sortingLayers = r.Names(value, key);
    } else if (key == "fixedDeltaTime") {
      s.fixedDeltaTime = r.Number(value, key, true);
    } else if (key == "maxFixedStepsPerFrame") {
      s.maxFixedStepsPerFrame = JsonDocument::ToInt(&value, r.file, key);
      if (s.maxFixedStepsPerFrame < 1) r.Fail(key, "expected a whole number of at least 1");
    } else if (key == "gravityY") {
      s.gravityY = r.Number(value, key, false);
    } else if (key == "referenceWidth") {
      s.referenceWidth = r.Number(value, key, true);
    } else if (key == "referenceHeight") {
      s.referenceHeight = r.Number(value, key, true);
    } else {
      // Each setting needs its own branch above, or a file that uses it is rejected here.
      r.Fail(key, "unknown setting");
    }
  }
  return s;
}

ProjectSettings ProjectSettingsLoader::Load(const Resources& resources) {
  // The path found serves only the error messages; the text is read by kFile, which also stands in
  // as the name when nothing is found.
  std::optional<std::filesystem::path> path = resources.Find(kFile);
  std::string file = path ? path->string() : std::string(kFile);
  return Parse(resources.ReadText(kFile), file);
}

}  // namespace engine
