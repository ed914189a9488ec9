// A scene as scenes/Fuzz.json, with the game's own prefabs to instantiate.
#include "FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::LoadWith("scenes/Fuzz.json", "Fuzz", data, size);
  return 0;
}
