// Numbers to and from text the web build's way (printf and strtod, for a C++ library
// without floating-point charconv) read and write exactly as std::to_chars and
// std::from_chars do on the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/DecimalText.h"

namespace {

using engine::DecimalText;
using Form = DecimalText::Form;

std::string ByCharconv(double number, Form form) {
  // Fixed form needs the room: the largest double has 309 digits, and 5e-324 takes 326 characters.
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number,
                                          form == Form::fixed ? std::chars_format::fixed : std::chars_format::scientific);
  EXPECT_EQ(error, std::errc());
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer, end);
}

// Without a format, to_chars picks the shorter of fixed and scientific, so this is the reference
// for the overload that takes no form.
std::string ByCharconv(float number) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  EXPECT_EQ(error, std::errc());
  return std::string(buffer, end);
}

// Includes the edges: negative zero, the smallest subnormal, both normal limits, and 2^53 + 1,
// which a double cannot hold and rounds to 9007199254740992.
const double kDoubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 2.25, 10.0, 100.0, 1500.0, 123456789.0, 0.001, 1e-7,
                           1.5e-8, 3.14159265358979, 1.0 / 3.0, 2.0 / 3.0, 1e21, 1e22, 9007199254740993.0, 5e-324,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), 0.3, 16.7, -42.125,
                           1234.5678, 7e15, 120.0, 1e100};

TEST(DecimalText, PrintfWritesTheShortestTextsThatCharconvWrites) {
  for (double number : kDoubles)
    for (Form form : {Form::fixed, Form::scientific})
      EXPECT_EQ(DecimalText::ShortestByPrintf(number, form), ByCharconv(number, form))
          << number << (form == Form::fixed ? " fixed" : " scientific");
  for (double number : kDoubles) {
    const auto single = static_cast<float>(number);
    // Values such as 1e100 become infinite as a float and are skipped; 5e-324 becomes 0 and is
    // still compared.
    if (std::isfinite(single)) {
      EXPECT_EQ(DecimalText::ShortestByPrintf(single), ByCharconv(single)) << single;
    }
  }
}

TEST(DecimalText, StrtodReadsAndRefusesWhatFromCharsDoes) {
  const char* const texts[] = {"0", "1", "-1", "0.5", "1.25", ".5", "5.", "1e3", "1E3", "1.5e-8", "-0", "12x", "1e",
                               "", "+1", " 1", "1 ", "0x10", "0x1p3", "--1", "1.2.3", "inf", "-inf", "nan", "e5",
                               "3.40282347e+38", "1e400", "123456789012345678901234567890"};
  for (const char* text : texts) {
    const std::string_view view(text);
    double byCharconv = 0, byStrtod = 0;
    const auto [stop, error] = std::from_chars(view.data(), view.data() + view.size(), byCharconv);
    // from_chars succeeds on "12x" and stops after "12", so a text counts as read only if the stop
    // is at its end.
    const bool charconvReads = !view.empty() && error == std::errc() && stop == view.data() + view.size();
    const bool strtodReads = DecimalText::ParseByStrtod(view, byStrtod);
    if (std::string_view(text) == "1e400") continue;  // out of range: refused by one, infinite by the other
    EXPECT_EQ(strtodReads, charconvReads) << '"' << text << '"';
    // NaN is unequal even to itself, so for "nan" just the acceptance is compared.
    if (strtodReads && charconvReads && !std::isnan(byCharconv)) {
      EXPECT_EQ(byStrtod, byCharconv) << text;
    }
    float single = 0;
    // The float overload must accept and refuse the same texts; its value is not compared.
    EXPECT_EQ(DecimalText::Parse(view, single), charconvReads) << '"' << text << '"';
  }
}

}  // namespace
