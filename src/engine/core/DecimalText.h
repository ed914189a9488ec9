#pragma once
#include <string>
#include <string_view>

namespace engine {

// Decimal numbers to and from text, independent of the locale: the shortest text that reads
// back as the same number, and a whole-text parse that refuses a sign in front, spaces, hex
// and anything after the number (as std::from_chars does).
//
// The web build's C++ library has no floating-point to_chars or from_chars; there the C
// library's printf and strtod (which know only the "C" locale in a page) do the same work,
// held to the same rules. Both ways are built everywhere, so the tests compare them.
class DecimalText {
 public:
  enum class Form { fixed, scientific };
  // The shortest text that reads back as `number`: "0.1", "1500", "1e+21", "1.5e-08".
  static std::string Shortest(double number, Form form);
  // The shortest text that reads back as the same float, fixed or scientific, whichever is shorter.
  static std::string Shortest(float number);
  // True when the whole of `text` is one number; `out` is then that number.
  static bool Parse(std::string_view text, float& out);
  static bool Parse(std::string_view text, double& out);

  // The same through printf and strtod.
  static std::string ShortestByPrintf(double number, Form form);
  static std::string ShortestByPrintf(float number);
  static bool ParseByStrtod(std::string_view text, float& out);
  static bool ParseByStrtod(std::string_view text, double& out);
};

}  // namespace engine
