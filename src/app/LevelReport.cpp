/*
 * Plays levels many times over with altered touches and turns the outcomes into figures, verdicts
 * and a text table. Measure works in two rounds shared out over threads: first the solution on
 * both difficulties, the untouched run and the steady rhythms, then, for levels whose hard run was
 * clean, runs with one touch moved by some frames. The second round reads the results and
 * checkpoints the first one stored, so it starts only once the first has been joined. Judge then
 * compares each level's figures with its world's limits, and Table prints them with the same
 * comparisons.
 */
#include "app/LevelReport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "app/LevelPlayer.h"
#include "app/LevelStart.h"
#include "app/TouchScript.h"
#include "engine/core/DataError.h"
#include "engine/resources/JsonNode.h"

namespace app {

namespace {

using Outcome = LevelWatch::Outcome;

// LEVELS.md, "Measured, per level, by the level report"; boss levels take their world's column.
constexpr LevelReport::WorldFigures kWorldFigures[] = {
    {20, 35, 8, 10, 3},
    {25, 45, 12, 7, 0},
    {30, 50, 15, 5, 0},
    {30, 60, 18, 4, 0},
};
constexpr int kLevelsPerWorld = 15;
constexpr int kWorldCount = 4;
// Longer than any level's solution may be.
constexpr std::uint64_t kSolutionFrames = 5400;
// How often a moved touch's run is compared with the solution run's state.
constexpr std::uint64_t kCheckpointFrames = 30;
// A moved touch may take the hero a longer way round.
constexpr std::uint64_t kMovedTouchMarginFrames = 600;

bool Clean(const LevelWatch::Result& r) { return r.outcome == Outcome::completed && r.livesLost == 0; }

// Runs every task once, on `players.size()` threads, each thread with its own player.
void RunTasks(std::vector<std::unique_ptr<LevelPlayer>>& players, const std::vector<std::function<void(LevelPlayer&)>>& tasks) {
  // Threads draw task indexes from one shared counter, so a thread with short tasks simply takes
  // more. The calling thread works as player 0, so there must be at least one player. Joining
  // before returning lets the caller read what the tasks wrote without a lock. A task must not let
  // an exception out: one leaving a std::thread ends the process.
  std::atomic<size_t> next{0};
  auto work = [&](LevelPlayer& player) {
    for (size_t i = next++; i < tasks.size(); i = next++) tasks[i](player);
  };
  std::vector<std::thread> threads;
  for (size_t t = 1; t < players.size(); ++t) threads.emplace_back(work, std::ref(*players[t]));
  work(*players[0]);
  for (std::thread& t : threads) t.join();
}

// "6-9,12,20-60"
std::string Periods(const std::vector<int>& periods) {
  std::string text;
  // Moves j on while the next period is one higher, so the list must be ascending: {6, 7, 8, 9,
  // 12} gives i = 0, j = 3 and "6-9", then i = 4 and "12".
  for (size_t i = 0; i < periods.size();) {
    size_t j = i;
    while (j + 1 < periods.size() && periods[j + 1] == periods[j] + 1) ++j;
    text += (text.empty() ? "" : ",") + std::to_string(periods[i]) + (j > i ? "-" + std::to_string(periods[j]) : "");
    i = j + 1;
  }
  return text.empty() ? "none" : text;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string RunText(const LevelWatch::Result& r) {
  if (Clean(r)) return "ok";
  if (r.outcome == Outcome::completed) return "lost" + std::to_string(r.livesLost);
  return LevelWatch::OutcomeName(r.outcome);
}

void CollectObjectKinds(const engine::JsonNode& layers, std::set<std::string>& kinds) {
  for (size_t i = 0; i < layers.Size(); ++i) {
    const engine::JsonNode layer = layers[i];
    CollectObjectKinds(layer["layers"], kinds);  // group layers
    const engine::JsonNode objects = layer["objects"];
    for (size_t j = 0; j < objects.Size(); ++j)
      for (const char* key : {"class", "type"})
        if (auto kind = objects[j][key].Text(); kind && !kind->empty()) {
          kinds.insert(*kind);
          break;
        }
  }
}

}  // namespace

const LevelReport::WorldFigures& LevelReport::FiguresOfWorld(int world) {
  return kWorldFigures[std::clamp(world, 1, kWorldCount) - 1];
}

// Rounds up: 15 gives 29 / 15 = 1, 16 gives 30 / 15 = 2 and 46 gives 60 / 15 = 4; ids above 60
// stay in world 4.
int LevelReport::WorldOfLevel(int id) { return std::min((id + kLevelsPerWorld - 1) / kLevelsPerWorld, kWorldCount); }

int LevelReport::WindowCap(int world) {
  // World 1 gets 2 * 10 = 20 and world 4 gets 2 * 4 = 8. The other bound, 61, is the widest window
  // the search can count: the unmoved touch and 30 frames each way.
  return std::min(kWindowCapFactor * FiguresOfWorld(world).minWindow, 2 * kWindowSearch + 1);
}

double LevelReport::Seconds(std::uint64_t frames) { return double(frames) * LevelPlayer::kFrameSeconds; }

std::vector<LevelReport::Level> LevelReport::GameLevels(const engine::Resources& resources, const std::vector<int>& ids) {
  std::vector<int> chosen = ids;
  if (chosen.empty())
    for (int id = 1; id <= kLevelsPerWorld * (kWorldCount - 1) + 5; ++id) chosen.push_back(id);
  std::vector<Level> levels;
  for (int id : chosen) {
    Level level{id, LevelStart::LevelSceneName(id), "", WorldOfLevel(id)};
    const std::string file = "scenes/" + level.scene + ".json";
    level.map = engine::JsonNode::Parse(resources.ReadText(file), file)["map"].Text().value_or("");
    levels.push_back(std::move(level));
  }
  return levels;
}

std::vector<std::string> LevelReport::ObjectKinds(const engine::Resources& resources, const std::string& map) {
  const std::string file = "levels/" + map + ".tmj";
  std::set<std::string> kinds;
  CollectObjectKinds(engine::JsonNode::Parse(resources.ReadText(file), file)["layers"], kinds);
  return {kinds.begin(), kinds.end()};
}

std::vector<LevelReport::Figures> LevelReport::Measure(const engine::Resources& resources,
                                                       const std::vector<Level>& levels, unsigned threads, bool exact) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::unique_ptr<LevelPlayer>> players;
  for (unsigned t = 0; t < threads; ++t) players.push_back(std::make_unique<LevelPlayer>(resources));

  const size_t count = levels.size();
  std::vector<Figures> figures(count);
  std::vector<std::optional<TouchScript>> solutions(count);
  std::vector<engine::ScriptedInputSource> solutionScripts(count);
  constexpr int kRhythmCount = kLastRhythm - kFirstRhythm + 1;
  // Elements are char because a vector of bool packs its elements into shared words: threads
  // writing neighbouring periods would race there, while separate char elements may be written at
  // the same time.
  std::vector<std::vector<char>> rhythmFinishes(count, std::vector<char>(kRhythmCount, 0));
  std::vector<std::vector<std::uint64_t>> checkpoints(count);  // of the hard solution run
  std::mutex errorMutex;
  // Wraps a task so that an exception ends up in its level's error instead of leaving the thread.
  // The mutex is needed because several tasks of one level can fail at once; the first message
  // stored is kept.
  auto guarded = [&](size_t level, std::function<void(LevelPlayer&)> task) {
    return [&errorMutex, &figures, level, task = std::move(task)](LevelPlayer& player) {
      try {
        task(player);
      } catch (const std::exception& e) {
        std::lock_guard lock(errorMutex);
        if (figures[level].error.empty()) figures[level].error = e.what();
      }
    };
  };

  // First the solutions, no touch and the rhythms: none depends on another.
  std::vector<std::function<void(LevelPlayer&)>> tasks;
  for (size_t i = 0; i < count; ++i) {
    Figures& f = figures[i];
    f.level = levels[i];
    try {
      f.objectKinds = ObjectKinds(resources, f.level.map);
      const std::string solution = "levels/" + f.level.map + ".solution";
      solutionScripts[i] = engine::ScriptedInputSource::Parse(resources.ReadText(solution), solution);
      solutions[i].emplace(solutionScripts[i]);
      f.touches = int(solutions[i]->Touches().size());
    } catch (const std::exception& e) {
      f.error = e.what();
      continue;
    }
    const std::string scene = f.level.scene;
    for (bool easy : {false, true})
      tasks.push_back(guarded(i, [&, i, easy, scene](LevelPlayer& player) {
        LevelPlayer::Played played = player.Play({.scene = scene,
                                                  .easy = easy,
                                                  .touches = solutionScripts[i],
                                                  .maxFrames = kSolutionFrames,
                                                  .checkpointFrames = kCheckpointFrames,
                                                  .recordCheckpoints = !easy});
        (easy ? figures[i].easy : figures[i].hard) = played.result;
        if (!easy) {
          figures[i].missingPieces = played.missingPieces;
          checkpoints[i] = std::move(played.checkpoints);
        }
      }));
    tasks.push_back(guarded(i, [&, i, scene](LevelPlayer& player) {
      figures[i].finishesUntouched = player.Play({scene, true, {}, kSolutionFrames}).result.outcome == Outcome::completed;
    }));
    for (int k = kFirstRhythm; k <= kLastRhythm; ++k)
      tasks.push_back(guarded(i, [&, i, k, scene](LevelPlayer& player) {
        LevelPlayer::Played played = player.Play({scene, true, TouchScript::Rhythm(std::uint64_t(k), kSolutionFrames), kSolutionFrames});
        rhythmFinishes[i][size_t(k - kFirstRhythm)] = played.result.outcome == Outcome::completed;
      }));
  }
  RunTasks(players, tasks);

  // Then each touch's window around a clean hard solution. A touch whose window
  // is already wider than the narrowest found so far stops early.
  tasks.clear();
  // Held by pointer because an atomic can be neither copied nor moved, which a growing vector
  // needs. Each starts at the cap, so on a level whose touches are all wide, every search ends one
  // frame above the cap.
  std::vector<std::unique_ptr<std::atomic<int>>> narrowest;
  std::vector<std::vector<int>> windows(count);
  for (size_t i = 0; i < count; ++i) {
    narrowest.push_back(std::make_unique<std::atomic<int>>(WindowCap(figures[i].level.world)));
    if (!figures[i].error.empty() || !Clean(figures[i].hard) || !solutions[i]) continue;
    windows[i].assign(solutions[i]->Touches().size(), 0);
    const std::uint64_t maxFrames = figures[i].hard.frame + 1 + kMovedTouchMarginFrames;
    for (size_t t = 0; t < windows[i].size(); ++t)
      tasks.push_back(guarded(i, [&, i, t, maxFrames](LevelPlayer& player) {
        // The unmoved touch counts as 1, and each side adds the shifts that work before its first
        // failure: if 3 frames earlier and 5 later still finish, the window is 1 + 3 + 5 = 9. Once
        // a window exceeds the narrowest so far, its remaining runs are spared. The value stored
        // is then a lower bound, but one above the true minimum, so the minimum does not depend on
        // the order in which threads finish.
        int window = 1;
        for (int direction : {-1, 1}) {
          for (int d = 1; d <= kWindowSearch && window <= *narrowest[i]; ++d) {
            const std::int64_t frames = std::int64_t(direction * d);
            auto moved = solutions[i]->Shifted(t, frames);
            if (!moved) break;
            // Comparing starts at the moved touch's up frame, since before the touch both runs are
            // in the same state and would seem to have rejoined. With a touch moved earlier, the
            // solution's own may still lie ahead at the first match. The shift is at most 30
            // frames and checkpoints are 30 apart, so the second match is past it: up = 120 moved
            // by -10 compares after frames 119 and 149.
            const LevelPlayer::Played played =
                player.Play({.scene = figures[i].level.scene,
                             .touches = std::move(*moved),
                             .maxFrames = maxFrames,
                             .checkpointFrames = kCheckpointFrames,
                             .rejoin = exact ? nullptr : &checkpoints[i],
                             .rejoinFrom = std::uint64_t(std::int64_t(solutions[i]->Touches()[t].up) + frames)});
            // A rejoined run was cut short, so its result may still be undecided; it passes
            // because the rest would be the clean solution run.
            if (!played.rejoined && !Clean(played.result)) break;
            ++window;
          }
        }
        windows[i][t] = window;
        // Lowers the shared minimum without a lock: when the exchange fails, compare_exchange_weak
        // loads the current value into seen, and the loop tries again only while window is still
        // smaller.
        for (int seen = *narrowest[i]; window < seen && !narrowest[i]->compare_exchange_weak(seen, window);) {
        }
      }));
  }
  RunTasks(players, tasks);

  for (size_t i = 0; i < count; ++i) {
    Figures& f = figures[i];
    for (int k = kFirstRhythm; k <= kLastRhythm; ++k)
      if (rhythmFinishes[i][size_t(k - kFirstRhythm)]) f.rhythms.push_back(k);
    // The strict comparison gives a tie to the earliest touch, and a level without windows keeps
    // -1.
    for (size_t t = 0; t < windows[i].size(); ++t)
      if (f.narrowestWindow < 0 || windows[i][t] < f.narrowestWindow) {
        f.narrowestWindow = windows[i][t];
        f.narrowestTouch = int(t);
      }
    // In world 1 the cap is 20, so a narrowest window of 21 means that every touch went past the
    // cap and the figure is a lower bound.
    f.windowCapped = f.narrowestWindow > WindowCap(f.level.world);
    Judge(f);
  }
  return figures;
}

void LevelReport::Judge(Figures& f) {
  f.misses.clear();
  if (!f.error.empty()) {
    f.misses.push_back("cannot be played: " + f.error);
    return;
  }
  const WorldFigures& w = FiguresOfWorld(f.level.world);
  if (!f.missingPieces.empty()) f.misses.push_back("lacks pieces: " + f.missingPieces);
  for (auto [result, name] : {std::pair{&f.easy, "easy"}, {&f.hard, "hard"}}) {
    if (!Clean(*result))
      f.misses.push_back(std::string("the solution does not finish on ") + name + " without a lost life (" +
                         RunText(*result) + ")");
    else if (!result->candy)
      f.misses.push_back(std::string("the solution does not take the candy bar on ") + name);
  }
  if (f.hard.outcome == Outcome::completed) {
    // Frames are numbered from 0, so a run decided in frame 1499 lasted 1500 frames, or 25.0 s.
    const double seconds = Seconds(f.hard.frame + 1);
    if (seconds < w.minSeconds || seconds > w.maxSeconds)
      f.misses.push_back(Format("the solution lasts %.1f s", seconds) + Format(" (world: %.0f", w.minSeconds) +
                         Format("-%.0f s)", w.maxSeconds));
  }
  if (f.touches < w.minTouches)
    f.misses.push_back(std::to_string(f.touches) + " touches (world: at least " + std::to_string(w.minTouches) + ")");
  // A window of -1 was not measured and is no miss here. A capped one always passes, as the cap
  // lies above the world's minimum.
  if (f.narrowestWindow >= 0 && f.narrowestWindow < w.minWindow)
    f.misses.push_back("touch " + std::to_string(f.narrowestTouch + 1) + " has a window of " +
                       std::to_string(f.narrowestWindow) + " frames (world: at least " + std::to_string(w.minWindow) + ")");
  if (f.finishesUntouched) f.misses.push_back("finishes with no touch");
  // World 1 allows a rhythm up to level 3; the other worlds have 0 there, so any rhythm that
  // finishes is a miss.
  if (!f.rhythms.empty() && f.level.id > w.rhythmsAllowedUpToLevel)
    f.misses.push_back("a steady rhythm finishes it (a tap every " + Periods(f.rhythms) + " frames)");
}

std::string LevelReport::Table(const std::vector<Figures>& all) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%-5s %-14s %-5s %-7s %-7s %-12s %-8s %-10s %-5s %-5s %-5s %-5s %-7s %s\n", "level",
                "map", "world", "time", "touches", "window", "no-touch", "rhythms", "easy", "hard", "candy", "stars",
                "score", "objects");
  out += line;
  for (const Figures& f : all) {
    const WorldFigures& w = FiguresOfWorld(f.level.world);
    // The marks repeat the limits tested in Judge, so a condition changed in one place has to be
    // changed in the other.
    auto mark = [](std::string text, bool miss) { return miss ? text + "!" : text; };
    std::string kinds;
    for (const std::string& k : f.objectKinds) kinds += (kinds.empty() ? "" : " ") + k;
    if (!f.error.empty()) {
      std::snprintf(line, sizeof line, "%-5d %-14s %-5d error! %s\n", f.level.id, f.level.map.c_str(), f.level.world,
                    f.error.c_str());
      out += line;
      continue;
    }
    const bool completed = f.hard.outcome == Outcome::completed;
    const double seconds = Seconds(f.hard.frame + 1);
    const std::string time =
        completed ? mark(Format("%.1f", seconds), seconds < w.minSeconds || seconds > w.maxSeconds) : "-";
    const std::string window =
        f.narrowestWindow < 0 ? "-"
                              : mark((f.windowCapped ? ">=" : "") + std::to_string(f.narrowestWindow) + " (#" +
                                         std::to_string(f.narrowestTouch + 1) + ")",
                                     f.narrowestWindow < w.minWindow);
    // The column widths have to match the header's. The candy text is the hard run's but its mark
    // covers both runs, so "yes!" means that the easy run missed it. Stars and score are the hard
    // run's.
    std::snprintf(line, sizeof line, "%-5d %-14s %-5d %-7s %-7s %-12s %-8s %-10s %-5s %-5s %-5s %-5d %-7.0f %s\n",
                  f.level.id, f.level.map.c_str(), f.level.world, time.c_str(),
                  mark(std::to_string(f.touches), f.touches < w.minTouches).c_str(), window.c_str(),
                  mark(f.finishesUntouched ? "yes" : "no", f.finishesUntouched).c_str(),
                  mark(Periods(f.rhythms), !f.rhythms.empty() && f.level.id > w.rhythmsAllowedUpToLevel).c_str(),
                  mark(RunText(f.easy), !Clean(f.easy)).c_str(), mark(RunText(f.hard), !Clean(f.hard)).c_str(),
                  mark(f.hard.candy ? "yes" : "no", !f.hard.candy || !f.easy.candy).c_str(), f.hard.stars,
                  double(f.hard.score + f.hard.bonus), kinds.c_str());
    out += line;
  }
  int failing = 0;
  for (const Figures& f : all) {
    if (f.misses.empty()) continue;
    ++failing;
    out += "\n" + f.level.scene + " (" + f.level.map + "):";
    for (const std::string& miss : f.misses) out += "\n  - " + miss;
  }
  // Here failing counts levels, not misses: if 3 of 50 levels have misses, this reads "47 of 50".
  out += "\n\n" + std::to_string(int(all.size()) - failing) + " of " + std::to_string(all.size()) +
         " levels meet their world's figures.\n";
  return out;
}

}  // namespace app
