// A store file of any bytes: opening it is never a crash, and it is usable afterwards.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "FuzzWorld.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzz::ScratchFile("store");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  fuzz::Write(folder / "store.sqlite3", data, size);
  try {
    engine::KeyValueStore store(folder / "store.sqlite3");
    (void)store.Get("STAREASY");
    store.Set("STAREASY", "3");
    if (store.Get("STAREASY") != "3") std::abort();
  } catch (const std::runtime_error&) {
  }
  std::filesystem::remove_all(folder);
  return 0;
}
