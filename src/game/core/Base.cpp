#include "game/core/Base.h"

#include <climits>
#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/Random.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {

int Base::GetRandom(engine::Random& random, int from, int to) { return random.Range(from, to + 1); }

float Base::GetRandomWeight(engine::Random& random, float from, float to, float prob) {
  if (prob == 0.0f) return from;
  if (prob == 1.0f) return to;
  if (prob == 0.5f) return random.Range(from, to);
  return random.Range(from * 0.5f + from * prob, to);
}

int Base::GetRandom(int from, int to) const { return GetRandom(world().random, from, to); }

float Base::GetRandomWeight(float from, float to, float prob) const {
  return GetRandomWeight(world().random, from, to, prob);
}

namespace {
// One leading zero for 9 or less; wider numbers keep all their digits.
std::string TwoDigits(int n) {
  std::string text = n <= 9 ? "0" : "";
  return text += std::to_string(n);
}
}  // namespace

std::string Base::FormatTime(float time) {
  // Every step in single precision, as the display has always computed it.
  const float total = std::nearbyint(time * 100.0f);  // hundredths; the default rounding mode sends halves to even
  int seconds = int(std::floor(total * 0.01f));
  int minutes = int(std::floor(float(seconds) / 60.0f));
  int hundredths = int(total - float(seconds) * 100.0f);
  if (hundredths >= 100) {  // the product above fell just short of a whole second
    seconds += 1;
    minutes = int(std::floor(float(seconds) / 60.0f));
    hundredths = 0;
  }
  seconds -= minutes * 60;
  return TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" + TwoDigits(hundredths);
}

std::string Base::FormatScore(double score) {
  // Clamped first: converting a number beyond the range of int is undefined.
  const double truncated = std::trunc(score);
  const int whole = truncated > double(INT_MAX) ? INT_MAX : truncated < double(INT_MIN) ? INT_MIN : int(truncated);
  std::string text = std::to_string(whole);
  if (text.size() < 8) text.insert(0, 8 - text.size(), '0');
  return text;
}

bool Base::RunningOnDesktop() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return false;  // phones and the browser
#elif defined(__APPLE__)
  return !TARGET_OS_IPHONE;
#elif defined(__linux__) || defined(_WIN32)
  return true;
#else
  return false;
#endif
}

bool Base::RunningOnEditor() { return false; }

void Base::FailData(std::string_view what) const {
  throw engine::DataError("scene \"" + world().SceneName() + "\"",
                          std::string(TypeName()) + " on \"" + gameObject().name + "\"", std::string(what));
}

}  // namespace game
