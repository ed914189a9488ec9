/*
 * Turns a width into a character limit and breaks the label's text to fit it. Rebuild writes the
 * result to the label and keeps a copy in wrapped_, which LateUpdate compares with the label to
 * detect text set by others.
 */
#include "engine/ui/UITextWrap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"

namespace engine {

namespace {

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx, so a two-byte letter
// counts as one.
size_t CodePoints(std::string_view text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void UITextWrap::Fields(FieldVisitor& visitor) {
  visitor.Field("width", width);
  visitor.Field("glyphWidth", glyphWidth);
}

void UITextWrap::LateUpdate() {
  const TextLabel* label = gameObject().GetComponent<TextLabel>();
  if (label && label->Text() != wrapped_) Rebuild();
}

void UITextWrap::Rebuild() {
  TextLabel* label = gameObject().GetComponent<TextLabel>();
  if (!label) return;
  // The lower bounds here and below avoid a division by zero and a limit of 0. Width 400, font
  // size 40 and glyphWidth 0.5 give 400 / 20 = 20 characters.
  const float advance = std::max(1e-6f, label->fontSize * glyphWidth);
  const int maxCharacters = std::max(1, int(std::floor(width / advance)));
  wrapped_ = Wrap(label->Text(), maxCharacters);
  label->SetText(wrapped_);
}

std::string UITextWrap::Wrap(std::string_view text, int maxCharacters) {
  std::string out;
  size_t lineStart = 0;  // where the current paragraph starts in `text`
  while (lineStart <= text.size()) {
    const size_t newline = text.find('\n', lineStart);
    const std::string_view paragraph =
        text.substr(lineStart, newline == std::string_view::npos ? std::string_view::npos : newline - lineStart);
    // Greedy: words joined by one space while they fit.
    size_t lineLength = 0;
    bool firstWord = true;
    size_t pos = 0;
    while (pos < paragraph.size()) {
      if (paragraph[pos] == ' ') {
        ++pos;
        continue;
      }
      size_t end = paragraph.find(' ', pos);
      if (end == std::string_view::npos) end = paragraph.size();
      const std::string_view word = paragraph.substr(pos, end - pos);
      const size_t length = CodePoints(word);
      // The 1 is the joining space. With a limit of 5, "aa bb cc" breaks before "cc", since 5 + 1
      // + 2 exceeds 5.
      if (!firstWord && lineLength + 1 + length > size_t(maxCharacters)) {
        out += '\n';
        lineLength = 0;
        firstWord = true;
      }
      if (!firstWord) {
        out += ' ';
        ++lineLength;
      }
      out += word;
      lineLength += length;
      firstWord = false;
      pos = end;
    }
    if (newline == std::string_view::npos) break;
    out += '\n';
    lineStart = newline + 1;
  }
  return out;
}

}  // namespace engine
