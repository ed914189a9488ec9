#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/AudioClipEnum.h"

namespace engine {
class Random;
}

namespace game {

// The common base of every game component: the shared enumerations, the
// stateless helpers of the in-game display, random draws and platform tests,
// and the look-ups every component makes when it starts. It carries no state.
//
// Enumerations start at 0 in the order listed. Their member names are also their
// texts: Name(value) gives the name (debug lines print it), Parse(text) the
// member, EnumField lists a field of that type for scene data. The one exception
// to spelling: LanguageSelection's first member is written `automatic` in code
// (`auto` is a C++ keyword) and "auto" everywhere else.
class Base : public engine::Behaviour {
 public:
  enum class GameState { play, pause };
  enum class ControlState { menu, game };
  enum class Difficulty { milky, crunchy };
  enum class PlayerState { appear, run, jump, fall, roll, attack, stop, teleport, slide, wall, die };
  // Two-way switches; for bodies that can be hurt, `on` means they can be harmed now.
  enum class OnOff { on, off };
  enum class CollisionType { none, enter, exit };
  enum class Direction { right, left, up, down };
  enum class Orientation { vertical, horizontal };
  enum class Size { tiny, small, medium, big };
  enum class EnemyType { standard, flyer, follower, exploder, jumper, boss };
  enum class ButtonType { switcher, temporal, onehit };
  enum class PlayerPhysicsMgrType { left, right, top, bottom };
  enum class LanguageSelection { automatic, en, es };

  // Member names, in value order (one overload per enumeration).
  static constexpr std::array<const char*, 2> MemberNames(GameState) { return {"play", "pause"}; }
  static constexpr std::array<const char*, 2> MemberNames(ControlState) { return {"menu", "game"}; }
  static constexpr std::array<const char*, 2> MemberNames(Difficulty) { return {"milky", "crunchy"}; }
  static constexpr std::array<const char*, 11> MemberNames(PlayerState) {
    return {"appear", "run", "jump", "fall", "roll", "attack", "stop", "teleport", "slide", "wall", "die"};
  }
  static constexpr std::array<const char*, 2> MemberNames(OnOff) { return {"on", "off"}; }
  static constexpr std::array<const char*, 3> MemberNames(CollisionType) { return {"none", "enter", "exit"}; }
  static constexpr std::array<const char*, 4> MemberNames(Direction) { return {"right", "left", "up", "down"}; }
  static constexpr std::array<const char*, 2> MemberNames(Orientation) { return {"vertical", "horizontal"}; }
  static constexpr std::array<const char*, 4> MemberNames(Size) { return {"tiny", "small", "medium", "big"}; }
  static constexpr std::array<const char*, 6> MemberNames(EnemyType) {
    return {"standard", "flyer", "follower", "exploder", "jumper", "boss"};
  }
  static constexpr std::array<const char*, 3> MemberNames(ButtonType) { return {"switcher", "temporal", "onehit"}; }
  static constexpr std::array<const char*, 4> MemberNames(PlayerPhysicsMgrType) {
    return {"left", "right", "top", "bottom"};
  }
  static constexpr std::array<const char*, 3> MemberNames(LanguageSelection) { return {"auto", "en", "es"}; }
  static constexpr std::array<const char*, 34> MemberNames(AudioClipEnum) { return kAudioClipNames; }

  // The member's name; "" for a value outside the enumeration.
  template <class E>
  static std::string_view Name(E value);
  // The member with exactly this name (case-sensitive); nullopt for any other text.
  template <class E>
  static std::optional<E> Parse(std::string_view name);
  // Lists an enumeration field for scene data, which gives the member name (or its number).
  template <class E>
  static void EnumField(engine::FieldVisitor& visitor, std::string_view field, E& value);

  // --- random draws, from the given source (components pass world().random, which is seedable) ---
  // Uniform integer in [from, to], both ends included.
  static int GetRandom(engine::Random& random, int from, int to);
  // prob 0 gives `from`, prob 1 gives `to`, prob 0.5 a uniform draw in [from, to], any
  // other prob a uniform draw in [from * (0.5 + prob), to].
  static float GetRandomWeight(engine::Random& random, float from, float to, float prob);

  // --- texts of the in-game display ---
  // Level clock: minutes, seconds and hundredths, each at least two digits: "01:05:43".
  static std::string FormatTime(float time);
  // Score truncated toward zero, padded with leading zeros to eight characters.
  // Takes a double so that any whole number shows exactly (scores are floats).
  static std::string FormatScore(double score);

  // --- platform tests ---
  // A desktop build (Linux, Windows, macOS) or the development editor.
  static bool RunningOnDesktop();
  // Inside the development editor; this game has none.
  static bool RunningOnEditor();

 protected:
  // The same draws from this world's random source.
  int GetRandom(int from, int to) const;
  float GetRandomWeight(float from, float to, float prob) const;

  // The wall clock every component keeps in its `time` field: seconds since the
  // scene's first frame, read once per frame. It runs on while the level is
  // paused. Counted from the scene, not from the start of the game, so a level
  // times its objects the same to the last bit whenever it is entered.
  float WallClock() const { return world().time.sceneTime; }

  // The component T on the first active object tagged `tag`, or nullptr.
  template <class T>
  T* FindWithTag(std::string_view tag) const;
  // The same for a collaborator the scene must have: a DataError naming the scene,
  // this component and the tag when there is none. `kind` names T in the message.
  template <class T>
  T& RequireWithTag(std::string_view tag, std::string_view kind) const;
  // Any other bad scene data met by this component: a DataError in the same form.
  [[noreturn]] void FailData(std::string_view what) const;
};

template <class E>
std::string_view Base::Name(E value) {
  constexpr auto names = MemberNames(E{});
  const auto index = static_cast<std::size_t>(value);
  return index < names.size() ? names[index] : "";
}

template <class E>
std::optional<E> Base::Parse(std::string_view name) {
  constexpr auto names = MemberNames(E{});
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

namespace detail {
template <class E, std::size_t N, std::size_t... I>
void VisitEnum(engine::FieldVisitor& visitor, std::string_view field, E& value,
               const std::array<const char*, N>& names, std::index_sequence<I...>) {
  visitor.Enum(field, value, {names[I]...});
}
}  // namespace detail

template <class E>
void Base::EnumField(engine::FieldVisitor& visitor, std::string_view field, E& value) {
  constexpr auto names = MemberNames(E{});
  detail::VisitEnum(visitor, field, value, names, std::make_index_sequence<names.size()>{});
}

template <class T>
T* Base::FindWithTag(std::string_view tag) const {
  engine::GameObject* object = world().FindWithTag(tag);
  return object ? object->GetComponent<T>() : nullptr;
}

template <class T>
T& Base::RequireWithTag(std::string_view tag, std::string_view kind) const {
  if (T* found = FindWithTag<T>(tag)) return *found;
  FailData("no active object tagged \"" + std::string(tag) + "\" with a " + std::string(kind));
}

}  // namespace game
