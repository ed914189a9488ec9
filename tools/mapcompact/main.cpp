// Writes Tiled maps without their layout whitespace for installing: Tiled's
// JSON puts every tile of a layer on a line of its own, which makes the maps
// two thirds of the installed game. Keys keep their order, so an installed
// map still reads as Tiled wrote it.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mapcompact MAP.tmj OUT.tmj\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "mapcompact: cannot read " << argv[1] << "\n";
    return 1;
  }
  nlohmann::ordered_json map;
  try {
    map = nlohmann::ordered_json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    std::cerr << "mapcompact: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << map.dump() << "\n";
  out.close();
  if (!out) {
    std::cerr << "mapcompact: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
