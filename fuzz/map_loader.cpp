// A Tiled map as levels/Fuzz.tmj, loaded as a scene.
#include "FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::LoadWith("levels/Fuzz.tmj", "Fuzz", data, size);
  return 0;
}
