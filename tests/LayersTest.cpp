// The layers, as the includes show them: the engine includes nothing of the game
// or the app, and everything above the engine reaches SDL, Box2D, SQLite and the
// JSON library only through engine headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(NUBBO_TEST_FIXTURES).parent_path().parent_path();

// The target of an #include line ("game/core/Base.h" or <SDL.h>, with its brackets); "" for any other line.
std::string IncludeTarget(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return "";
  i = line.find_first_of("<\"", i + 7);
  if (i == std::string_view::npos) return "";
  const char close = line[i] == '<' ? '>' : '"';
  const std::size_t end = line.find(close, i + 1);
  return end == std::string_view::npos ? "" : std::string(line.substr(i, end - i + 1));
}

bool StartsWithAny(const std::string& text, const std::vector<std::string_view>& prefixes) {
  for (std::string_view prefix : prefixes)
    if (std::string_view(text).substr(0, prefix.size()) == prefix) return true;
  return false;
}

struct Rule {
  std::vector<const char*> folders;          // below the source root
  std::vector<std::string_view> forbidden;   // include targets starting so
  const char* why;
};

// Every include of a file under the rule's folders that the rule forbids, as "file:line: include".
std::vector<std::string> Breaches(const Rule& rule) {
  std::vector<std::string> found;
  for (const char* folder : rule.folders) {
    const fs::path top = kSourceRoot / folder;
    if (!fs::exists(top)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string target = IncludeTarget(line);
        if (!target.empty() && StartsWithAny(target, rule.forbidden))
          found.push_back(fs::relative(entry.path(), kSourceRoot).string() + ":" + std::to_string(number) + ": " +
                          target);
      }
    }
  }
  return found;
}

const std::vector<std::string_view> kPlatformLibraries{"<SDL", "\"SDL", "<box2d/", "\"box2d/", "<sqlite3",
                                                       "\"sqlite3", "<nlohmann/", "\"nlohmann/"};

const Rule kRules[] = {
    {{"src/engine"}, {"\"game/", "\"app/", "<game/", "<app/"}, "the engine knows nothing of the game or the app"},
    {{"src/game", "src/app", "tests", "bench", "fuzz"},
     kPlatformLibraries,
     "SDL, Box2D, SQLite and the JSON library are reached only through the engine"},
};

}  // namespace

TEST(Layers, NoIncludeCrossesALayer) {
  ASSERT_TRUE(fs::exists(kSourceRoot / "src/engine")) << kSourceRoot;
  for (const Rule& rule : kRules) {
    for (const std::string& breach : Breaches(rule)) ADD_FAILURE() << breach << " (" << rule.why << ")";
  }
}

TEST(Layers, IncludeLinesAreReadAsTheCompilerReadsThem) {
  EXPECT_EQ(IncludeTarget("#include <SDL.h>"), "<SDL.h>");
  EXPECT_EQ(IncludeTarget("  #  include \"game/core/Base.h\"  // why"), "\"game/core/Base.h\"");
  EXPECT_EQ(IncludeTarget("// #include <SDL.h> is not here"), "");
  EXPECT_EQ(IncludeTarget("const char* s = \"#include <SDL.h>\";"), "");
}
