/*
 * Turns the argument list into one RunOptions value in a single pass from left to right, and holds
 * the help text. A flag sets its field directly or first pulls its value from the next argument,
 * and whole numbers go through one strict reader. A bad flag or value ends in
 * std::invalid_argument, so the caller gets complete options or none. Nothing is opened or started
 * here: scene and file names are stored as typed.
 */
#include "app/CommandLine.h"

#include <stdexcept>
#include <string_view>

namespace app {

namespace {

// Accepts a number only if it uses up the whole text: for "12x" stoll stops after 2 of 3
// characters, so it is refused, as is "-1". Empty or too large text makes stoll throw
// invalid_argument or out_of_range, both logic_errors, and these fall through to the same message
// that names the flag.
std::uint64_t ParseCount(std::string_view flag, const std::string& text) {
  try {
    size_t used = 0;
    long long v = std::stoll(text, &used);
    if (used == text.size() && v >= 0) return std::uint64_t(v);
  } catch (const std::logic_error&) {
  }
  throw std::invalid_argument(std::string(flag) + " needs a whole number, not \"" + text + "\"");
}

}  // namespace

// The text is written by hand. The level range and the defaults quoted in it do not follow
// kLevelCount or RunOptions, so a change there needs one here too.
std::string CommandLine::Help() {
  return "usage: nubbo [flags]\n"
         "  (no flags)          play in a window\n"
         "  --headless          run with no window and no sound, on a virtual clock (1/60 s a frame);\n"
         "                      in a level, without --frames, it runs until the level's result is decided\n"
         "                      (the door reached or the last life lost; at most 2 minutes after the input)\n"
         "  --scene NAME        start in this scene (default: the first scene, \"Splash\")\n"
         "  --level N           start level N (1-50): its scene; with --map or --scene, that one played as level N\n"
         "  --map FILE.tmj      play a Tiled map from any folder as a level (with the level base: camera,\n"
         "                      display, managers); it never writes a real level's progress\n"
         "  --difficulty D      easy or hard (default: the stored choice; a fresh store starts on easy)\n"
         "  --frames N          stop after N frames and print a one-line summary of the final state\n"
         "  --trace FILE        write the level run as CSV, a line a frame: the hero's position, velocity,\n"
         "                      state and lives, and the frame's touches, hits, deaths, pick-ups, result\n"
         "  --input FILE        play the touches of FILE (see README: replays); lines \"x 42.5 tap\" or\n"
         "                      \"x 42.5 hold 20\" press where the hero reaches x = 42.5; a replay in a\n"
         "                      window runs on the virtual clock as headless, paced to real time\n"
         "  --record FILE       save this run's touches to FILE, a replay\n"
         "  --screenshot FILE   write the last frame as a PNG (headless: drawn offscreen)\n"
         "  --size WxH          window or offscreen size in pixels (default 1280x720, or the\n"
         "                      window as it was left)\n"
         "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)\n"
         "  --vsync on|off      vertical sync (default on); this or --fps paces the run, not Options\n"
         "  --fps N             window: frame-rate cap; headless: a frame lasts 1/N s (default 60)\n"
         "  --seed N            seed of the random source (default 1)\n"
         "  --data-dir DIR      keep the store (progress, settings) in DIR\n"
         "                      (default: the user's data folder; headless: a fresh temporary folder)\n"
         "  --debug-draw        draw collider outlines\n"
         "  --help              this text\n";
}

// A flag given twice keeps its last value. --help does not end the pass, so a bad flag after it
// still throws.
RunOptions CommandLine::Parse(int argc, const char* const* argv) {
  RunOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Moves i onto the value, and the loop's own ++i then steps past it. The next argument is
    // taken whatever it looks like, even if it starts with dashes. Call it once per flag, since
    // each call consumes an argument.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--scene") o.scene = value();
    else if (a == "--frames") o.frames = ParseCount(a, value());
    else if (a == "--input") o.inputFile = value();
    else if (a == "--record") o.recordFile = value();
    else if (a == "--screenshot") o.screenshotFile = value();
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--seed") o.seed = ParseCount(a, value());
    else if (a == "--map") o.mapFile = value();
    else if (a == "--trace") o.traceFile = value();
    else if (a == "--level") {
      const std::uint64_t level = ParseCount(a, value());
      // Checked while still 64 bits wide, so the cast to int below cannot change the number. Level
      // 0 is refused because RunOptions uses 0 for no level chosen.
      if (level < 1 || level > std::uint64_t(kLevelCount))
        throw std::invalid_argument("--level needs a level from 1 to " + std::to_string(kLevelCount));
      o.level = int(level);
    } else if (a == "--difficulty") {
      o.difficulty = value();
      if (o.difficulty != "easy" && o.difficulty != "hard")
        throw std::invalid_argument("--difficulty needs easy or hard, not \"" + o.difficulty + "\"");
    }
    else if (a == "--fps") {
      o.fps = int(ParseCount(a, value()));
      if (o.fps < 1) throw std::invalid_argument("--fps must be at least 1");
    } else if (a == "--size") {
      std::string v = value();
      // Splits at the first x: "1280x720" gives "1280" and "720". A missing side is an empty text
      // and a second x stays in the height, so ParseCount refuses both.
      size_t x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WIDTHxHEIGHT, not \"" + v + "\"");
      o.width = int(ParseCount(a, v.substr(0, x)));
      o.height = int(ParseCount(a, v.substr(x + 1)));
      // Width and height have defaults, so only this tells a typed 1280x720 from no --size at all.
      o.sizeGiven = true;
      if (o.width < 16 || o.height < 16) throw std::invalid_argument("--size is too small");
    } else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--vsync") {
      std::string v = value();
      if (v != "on" && v != "off") throw std::invalid_argument("--vsync needs on or off");
      o.vsync = v == "on";
    } else if (a == "--debug-draw") o.debugDraw = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else throw std::invalid_argument("unknown flag \"" + std::string(a) + "\" (try --help)");
  }
  // Tested after the loop so that the order of the two flags does not matter. Either one may still
  // be combined with --level.
  if (!o.mapFile.empty() && !o.scene.empty()) throw std::invalid_argument("--map and --scene cannot go together");
  return o;
}

}  // namespace app
