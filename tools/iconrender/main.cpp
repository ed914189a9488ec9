// The game's icon at the sizes the desktop asks for: one sprite of the game's rasterised
// to square PNG files, so the icons are made at build time and never kept as binaries.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/services/SpritePicture.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: iconrender ASSETS SPRITE OUTDIR SIZE...\n"
               "  writes OUTDIR/SIZExSIZE.png for every SIZE from the sprite ASSETS/sprites/SPRITE.svg\n",
               stderr);
    return 2;
  }
  try {
    const engine::Resources resources({std::filesystem::path(argv[1])});
    const std::filesystem::path out(argv[3]);
    std::filesystem::create_directories(out);
    for (int i = 4; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      const auto png = engine::SpritePicture::EncodePng(resources, argv[2], size);
      const std::filesystem::path file = out / (std::to_string(size) + "x" + std::to_string(size) + ".png");
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
      if (!std::filesystem::exists(file)) throw std::runtime_error("cannot write " + file.string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "iconrender: %s\n", e.what());
    return 1;
  }
  return 0;
}
