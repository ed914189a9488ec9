#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "app/LevelWatch.h"

namespace app {

// Writes a level run, frame by frame, for a designer looking for where it went
// wrong: CSV, one line a frame in a level,
//   frame,time,x,y,vx,vy,state,lives,events
// where events are the frame's touches, hits, deaths, pick-ups and the result,
// "kind detail" joined by "; " (for example "touch 640 360; score +1000").
class TraceWriter {
 public:
  // Throws std::runtime_error when the file cannot be written.
  explicit TraceWriter(const std::string& path);
  // One line for the frame the watch has just looked at (nothing outside a level).
  void Write(const LevelWatch& watch);

  static std::string Line(const LevelWatch::Sample& hero, const std::vector<LevelWatch::Event>& events);
  static constexpr const char* kHeader = "frame,time,x,y,vx,vy,state,lives,events";

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
  std::string path_;
};

}  // namespace app
