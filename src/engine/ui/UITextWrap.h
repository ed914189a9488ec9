#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {

// Breaks the TextLabel on its object into lines no wider than `width` (in the
// label's own units, before its object's scale), at spaces. A line's width is
// judged from its length: `glyphWidth` is the average advance of one character
// as a share of the line height (about 0.5 for a bold rounded font,
// a little more than its average), so lines come out slightly short of `width`. Newlines in the text are kept.
//
// Wraps again whenever the label's text has changed, after the frame's updates
// (LateUpdate, before drawing), or at once on Rebuild().
class UITextWrap final : public Behaviour {
 public:
  float width = 400;
  float glyphWidth = 0.5f;

  std::string_view TypeName() const override { return "UITextWrap"; }
  void Fields(FieldVisitor& visitor) override;
  void Awake() override { Rebuild(); }
  void LateUpdate() override;

  void Rebuild();
  // The text broken into lines of at most `maxCharacters` characters (UTF-8
  // code points); a word longer than that gets a line of its own.
  static std::string Wrap(std::string_view text, int maxCharacters);

 private:
  std::string wrapped_;  // what this component last wrote into the label
};

}  // namespace engine
