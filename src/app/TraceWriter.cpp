/*
 * Appends one CSV row to an open file for each frame spent in a level. The constructor opens the
 * file and puts the header row in first, so Write only has to add rows; Line builds a row's text
 * without touching the file.
 */
#include "app/TraceWriter.h"

#include <stdexcept>

namespace app {

TraceWriter::TraceWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), path_(path) {
  if (!file_) throw std::runtime_error("cannot write the trace " + path);
  std::fputs(kHeader, file_.get());
  std::fputc('\n', file_.get());
}

std::string TraceWriter::Line(const LevelWatch::Sample& hero, const std::vector<LevelWatch::Event>& events) {
  char line[256];
  std::snprintf(line, sizeof line, "%llu,%.4f,%.3f,%.3f,%.3f,%.3f,%s,%d,", static_cast<unsigned long long>(hero.frame),
                hero.time, double(hero.position.x), double(hero.position.y), double(hero.velocity.x),
                double(hero.velocity.y), hero.state.c_str(), hero.lives);
  std::string text = line;
  // An event "touch" with detail "640 360" followed by "win" with no detail gives "touch 640 360;
  // win".
  for (size_t i = 0; i < events.size(); ++i)
    text += (i ? "; " : "") + events[i].kind + (events[i].detail.empty() ? "" : " " + events[i].detail);
  return text;
}

void TraceWriter::Write(const LevelWatch& watch) {
  if (!watch.InLevel()) return;
  const std::string line = Line(watch.Hero(), watch.Events()) + "\n";
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size())
    throw std::runtime_error("cannot write the trace " + path_);
}

}  // namespace app
