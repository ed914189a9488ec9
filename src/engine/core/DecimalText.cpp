#include "engine/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

constexpr int kMostSignificantDigits = 17;  // enough for any double to read back

// The shortest "d.ddde±XX" that reads back as `number` (finite).
template <typename Number>
std::string ShortestScientific(Number number) {
  char buffer[64];
  for (int precision = 0; precision < kMostSignificantDigits; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, double(number));
    if constexpr (std::is_same_v<Number, float>) {
      if (std::strtof(buffer, nullptr) == number) break;
    } else if (std::strtod(buffer, nullptr) == number) {
      break;
    }
  }
  return buffer;
}

std::string NotFinite(double number) {
  if (std::isnan(number)) return std::signbit(number) ? "-nan" : "nan";
  return number < 0 ? "-inf" : "inf";
}

// "-1.25e+02" written out in full: "-125". A whole number is written with all of its
// digits (1e+100 is not quite a one and a hundred zeros), as to_chars does.
std::string FixedFromScientific(const std::string& scientific, double number) {
  const size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string text = negative ? "-" : "";
  if (exponent < 0) return text + "0." + std::string(size_t(-exponent - 1), '0') + digits;
  const size_t whole = size_t(exponent) + 1;
  if (whole >= digits.size()) {
    char exact[400];  // enough for any double in fixed form
    std::snprintf(exact, sizeof exact, "%.0f", number);
    return exact;
  }
  return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

template <typename Number>
bool ParseByCharconv(std::string_view text, Number& out) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return !text.empty() && error == std::errc() && stop == end;
}

template <typename Number>
bool ParseByC(std::string_view text, Number& out, Number (*convert)(const char*, char**)) {
  // strtod's extras that from_chars refuses: leading spaces, a plus sign, hex.
  if (text.empty() || text[0] == '+' || text.find_first_of(" \t\n\r\f\vxX") != std::string_view::npos) return false;
  const std::string whole(text);
  char* stop = nullptr;
  out = convert(whole.c_str(), &stop);
  return stop == whole.c_str() + whole.size();
}

}  // namespace

std::string DecimalText::Shortest(double number, Form form) {
#ifdef __EMSCRIPTEN__
  return ShortestByPrintf(number, form);
#else
  char buffer[400];  // enough for any double in fixed form
  const auto format = form == Form::fixed ? std::chars_format::fixed : std::chars_format::scientific;
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, format);
  return error == std::errc() ? std::string(buffer, end) : ShortestByPrintf(number, form);
#endif
}

std::string DecimalText::Shortest(float number) {
#ifdef __EMSCRIPTEN__
  return ShortestByPrintf(number);
#else
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return error == std::errc() ? std::string(buffer, end) : ShortestByPrintf(number);
#endif
}

bool DecimalText::Parse(std::string_view text, float& out) {
#ifdef __EMSCRIPTEN__
  return ParseByStrtod(text, out);
#else
  return ParseByCharconv(text, out);
#endif
}

bool DecimalText::Parse(std::string_view text, double& out) {
#ifdef __EMSCRIPTEN__
  return ParseByStrtod(text, out);
#else
  return ParseByCharconv(text, out);
#endif
}

std::string DecimalText::ShortestByPrintf(double number, Form form) {
  if (!std::isfinite(number)) return NotFinite(number);
  const std::string scientific = ShortestScientific(number);
  return form == Form::fixed ? FixedFromScientific(scientific, number) : scientific;
}

std::string DecimalText::ShortestByPrintf(float number) {
  if (!std::isfinite(number)) return NotFinite(number);
  const std::string scientific = ShortestScientific(number);
  std::string fixed = FixedFromScientific(scientific, double(number));
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

bool DecimalText::ParseByStrtod(std::string_view text, float& out) { return ParseByC<float>(text, out, std::strtof); }

bool DecimalText::ParseByStrtod(std::string_view text, double& out) { return ParseByC<double>(text, out, std::strtod); }

}  // namespace engine
