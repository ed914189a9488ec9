// audiosynth: turns the sound recipes and music scores under assets/audio into the
// game's clips, encoded as Ogg Vorbis.
//
//   audiosynth SOURCE OUT [--wav]   SOURCE holds sfx/*.json, music/*.json and kits/*.json;
//                                   OUT receives one NAME.ogg per recipe (NAME.wav with
//                                   --wav: the synthesised signal itself, to compare or
//                                   listen to).
//
// The output depends only on the recipes: noise is seeded from each clip's name.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JsonValue.h"
#include "MusicScore.h"
#include "Random.h"
#include "SoundRecipe.h"
#include "OggWriter.h"
#include "TextFile.h"
#include "WavWriter.h"

namespace fs = std::filesystem;
using namespace audiosynth;

namespace {

struct Job {
  fs::path recipe;
  bool music = false;
};

std::vector<fs::path> RecipesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void Synthesise(const Job& job, const fs::path& kitFolder, const fs::path& outFolder, bool wav) {
  const std::string name = job.recipe.stem().string();
  const JsonValue root = JsonValue::Parse(TextFile::Read(job.recipe), job.recipe.string());
  Random random(Random::SeedFromName(name));
  const AudioBuffer clip = job.music ? MusicScore::FromJson(root, kitFolder).Render(random)
                                     : SoundRecipe::FromJson(root, true).Render(random);
  if (wav) WavWriter::Write(outFolder / (name + ".wav"), clip);
  else OggWriter::Write(outFolder / (name + ".ogg"), clip, name);
}

}  // namespace

int main(int argc, char** argv) {
  const bool wav = argc == 4 && std::string(argv[3]) == "--wav";
  if (argc != 3 && !wav) {
    std::fprintf(stderr, "usage: audiosynth SOURCE_FOLDER OUT_FOLDER [--wav]\n");
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path out = argv[2];
  const auto begin = std::chrono::steady_clock::now();

  std::vector<Job> jobs;
  for (const fs::path& file : RecipesIn(source / "sfx")) jobs.push_back({file, false});
  for (const fs::path& file : RecipesIn(source / "music")) jobs.push_back({file, true});
  if (jobs.empty()) {
    std::fprintf(stderr, "audiosynth: %s: no recipes in sfx/ or music/\n", source.string().c_str());
    return 1;
  }
  std::error_code error;
  fs::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "audiosynth: %s: %s\n", out.string().c_str(), error.message().c_str());
    return 1;
  }

  // Clips are independent, so they are made side by side; each has its own seed, so
  // the result does not depend on the order.
  std::atomic<size_t> next = 0;
  std::mutex failureLock;
  std::vector<std::string> failures;
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  {
    std::vector<std::jthread> pool;
    for (unsigned w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
          try {
            Synthesise(jobs[i], source / "kits", out, wav);
          } catch (const std::exception& e) {
            const std::lock_guard lock(failureLock);
            failures.push_back(e.what());
          }
        }
      });
  }
  if (!failures.empty()) {
    std::sort(failures.begin(), failures.end());
    for (const std::string& failure : failures) std::fprintf(stderr, "audiosynth: %s\n", failure.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("audiosynth: %zu clips in %.2f s\n", jobs.size(), seconds);
  return 0;
}
