// A replay: what reads must write back and read again the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/DataError.h"
#include "engine/input/ScriptedInputSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  engine::ScriptedInputSource script;
  try {
    script = engine::ScriptedInputSource::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.input");
  } catch (const engine::DataError&) {
    // Text the parser rejects with a DataError is a normal outcome.
    return 0;
  }
  if (script.EndFrame() > engine::ScriptedInputSource::kMaxFrame + 1) std::abort();
  const std::string text = script.ToText();
  // The texts are compared, not the input bytes, which may be laid out differently. This Parse is
  // outside the try: a DataError on the script's own output must stop the fuzzer.
  if (engine::ScriptedInputSource::Parse(text, "again").ToText() != text) std::abort();
  return 0;
}
