// The game's sounds and music, as the build synthesises them from assets/audio: every
// clip is there and well-formed, loops loop without a seam, the shipped Ogg Vorbis
// clips sound as synthesised, the builder is deterministic, and a wrong recipe stops
// the build with a line that says where.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/ClipFile.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

const std::vector<std::string> kClipNames = {
    "ButtonClick", "Candy",      "NubboBump",    "NubboDash",    "NubboJump",     "NubboLand",    "NubboSlide",
    "NubboSplat",  "NubboSteps", "NubboThrow",   "DoorClose",    "DoorOpen",      "EnemyDeath",   "EnemyExplode",
    "EnemyJump",   "Explosion",  "Key",          "LaserBeam",    "LevelComplete", "MineBeep",     "MusicBoss01",
    "MusicBoss02", "MusicMenu",  "MusicWorld01", "MusicWorld02", "MusicWorld03",  "MusicWorld04", "SawCrush",
    "SawThrow",    "Switch",     "Teleport",     "WallBreak",    "MusicEnding",   "MusicIntro"};
// Effects the game plays over and over back to back: they must loop like music.
const std::vector<std::string> kLoopingEffects = {"NubboSteps", "LaserBeam"};

constexpr double kFullScale = 32768.0;

bool IsMusic(const std::string& clip) { return clip.rfind("Music", 0) == 0; }
bool Loops(const std::string& clip) {
  return IsMusic(clip) || std::find(kLoopingEffects.begin(), kLoopingEffects.end(), clip) != kLoopingEffects.end();
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// A 16-bit PCM WAVE file as the game loads it; `error` says what is wrong with it.
struct Wav {
  std::string error;
  int channels = 0;
  uint32_t rate = 0;
  std::vector<std::vector<double>> samples;  // per channel, full scale ±1

  size_t Frames() const { return samples.empty() ? 0 : samples[0].size(); }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

Wav ReadWav(const fs::path& file) {
  Wav wav;
  const std::string bytes = ReadBytes(file);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    wav.error = "not a RIFF WAVE file";
    return wav;
  }
  if (Little(bytes, 4, 4) + 8 != bytes.size()) wav.error = "RIFF size does not match the file";
  int bits = 0;
  bool sawFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = Little(bytes, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      wav.error = "chunk " + id + " runs past the end";
      return wav;
    }
    if (id == "fmt ") {
      sawFormat = true;
      if (Little(bytes, body, 2) != 1) wav.error = "not PCM";
      wav.channels = static_cast<int>(Little(bytes, body + 2, 2));
      wav.rate = Little(bytes, body + 4, 4);
      bits = static_cast<int>(Little(bytes, body + 14, 2));
    } else if (id == "data") {
      if (!sawFormat || bits != 16 || wav.channels < 1) {
        wav.error = "data before a 16-bit format";
        return wav;
      }
      const size_t frames = size / 2 / static_cast<size_t>(wav.channels);
      wav.samples.assign(static_cast<size_t>(wav.channels), std::vector<double>(frames));
      for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < static_cast<size_t>(wav.channels); ++c) {
          const auto raw =
              static_cast<int16_t>(Little(bytes, body + 2 * (f * static_cast<size_t>(wav.channels) + c), 2));
          wav.samples[c][f] = raw / kFullScale;
        }
    }
    at = body + size + (size & 1);
  }
  if (wav.samples.empty() && wav.error.empty()) wav.error = "no data chunk";
  return wav;
}

fs::path BuiltClip(const std::string& clip) { return fs::path(NUBBO_BUILD_DIR) / "assets" / "audio" / (clip + ".ogg"); }

// An Ogg Vorbis file decoded as the game's mixer decodes it.
Wav DecodeOgg(const fs::path& file) {
  Wav out;
  OggVorbis_File ogg;
  if (ov_fopen(file.c_str(), &ogg) != 0) {
    out.error = "not an Ogg Vorbis file";
    return out;
  }
  const vorbis_info* info = ov_info(&ogg, -1);
  out.channels = info->channels;
  out.rate = static_cast<uint32_t>(info->rate);
  out.samples.assign(static_cast<size_t>(out.channels), {});
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&ogg, &pcm, 4096, &section);
    if (frames < 0) {
      out.error = "damaged stream";
      break;
    }
    if (frames == 0) break;
    for (int c = 0; c < out.channels; ++c)
      out.samples[static_cast<size_t>(c)].insert(out.samples[static_cast<size_t>(c)].end(), pcm[c], pcm[c] + frames);
  }
  ov_clear(&ogg);
  return out;
}

double Percentile(std::vector<double> values, double fraction) {
  const auto at = values.begin() + static_cast<long>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

struct ToolRun {
  int status = 0;
  std::string output;
};

// `wav`: the synthesised signal itself rather than the shipped encoding.
ToolRun RunSynth(const fs::path& source, const fs::path& out, bool wav = false) {
  const fs::path log = out.parent_path() / (out.filename().string() + ".log");
  const std::string command = std::string("'") + NUBBO_AUDIOSYNTH + "' '" + source.string() + "' '" + out.string() +
                              "'" + (wav ? " --wav" : "") + " > '" + log.string() + "' 2>&1";
  ToolRun run;
  run.status = std::system(command.c_str());
  run.output = ReadBytes(log);
  return run;
}

// A fresh folder for one test's recipes and clips, removed afterwards; named by the
// process so that test runs of several build folders can share the machine.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& name)
      : path(fs::path(::testing::TempDir()) / ("audiosynth-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path path;
};

// The game's clips as synthesised, before encoding: made once for this test program.
fs::path SynthesisedClip(const std::string& clip) {
  static const ScratchFolder scratch("signal");
  static const ToolRun run = RunSynth(fs::path(SOURCE_ASSETS_DIR) / "audio", scratch.path / "clips", true);
  EXPECT_EQ(run.status, 0) << run.output;
  return scratch.path / "clips" / (clip + ".wav");
}

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(AudioClips, EveryClipOfTheGameIsAnAudibleUnclippedSound) {
  for (const std::string& clip : kClipNames) {
    SCOPED_TRACE(clip);
    const fs::path file = BuiltClip(clip);
    ASSERT_TRUE(fs::exists(file)) << file;
    const Wav wav = ReadWav(SynthesisedClip(clip));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.rate, 44100u);
    if (IsMusic(clip)) {
      EXPECT_TRUE(wav.channels == 1 || wav.channels == 2);
      EXPECT_GE(wav.Seconds(), 8.0);
      EXPECT_LE(wav.Seconds(), 90.0);
    } else {
      EXPECT_EQ(wav.channels, 1);
      EXPECT_GE(wav.Seconds(), 0.02);
      EXPECT_LE(wav.Seconds(), 3.0);
    }
    // The engine reads the same length from the shipped file's headers.
    EXPECT_NEAR(engine::ClipFile::Duration(file), wav.Seconds(), 1e-4);
    for (const std::vector<double>& channel : wav.samples) {
      double peak = 0.0, energy = 0.0;
      for (const double s : channel) {
        peak = std::max(peak, std::fabs(s));
        energy += s * s;
      }
      const double rms = std::sqrt(energy / static_cast<double>(channel.size()));
      EXPECT_LT(peak, 32767.0 / kFullScale) << "reaches full scale: clipped";
      EXPECT_GE(peak, 0.25) << "too quiet to hear over the music";
      EXPECT_GE(rms, 0.01) << "next to silent";
    }
  }
}

TEST(AudioClips, NoClipCarriesADcOffset) {
  // An offset wastes headroom and thumps when a clip starts or stops under another.
  constexpr double kLargestMean = 0.005;  // of full scale
  for (const std::string& clip : kClipNames) {
    SCOPED_TRACE(clip);
    const Wav wav = ReadWav(SynthesisedClip(clip));
    ASSERT_EQ(wav.error, "");
    for (const std::vector<double>& channel : wav.samples) {
      double sum = 0.0;
      for (const double s : channel) sum += s;
      EXPECT_LE(std::fabs(sum / static_cast<double>(channel.size())), kLargestMean);
    }
  }
}

TEST(AudioClips, LoopsJoinWithoutASeamAndOneShotsStartAndEndInSilence) {
  // A block of this many samples shows the low-frequency shape of the signal.
  constexpr size_t block = 64;
  for (const std::string& clip : kClipNames) {
    SCOPED_TRACE(clip);
    const Wav wav = ReadWav(SynthesisedClip(clip));
    ASSERT_EQ(wav.error, "");
    for (const std::vector<double>& x : wav.samples) {
      const size_t n = x.size();
      ASSERT_GT(n, 4 * block);
      if (!Loops(clip)) {
        EXPECT_LE(std::fabs(x.front()), 1e-3) << "clicks as it starts";
        EXPECT_LE(std::fabs(x.back()), 1e-3) << "clicks as it ends";
        continue;
      }
      // The step from the last sample to the first is no bigger than the steps just
      // before and after it: playing on, the join sounds like the rest of the clip.
      double localStep = 0.0;
      for (size_t i = 1; i < 512; ++i)
        localStep = std::max({localStep, std::fabs(x[i] - x[i - 1]), std::fabs(x[n - i] - x[n - i - 1])});
      EXPECT_LE(std::fabs(x.front() - x.back()), localStep + 1e-3) << "clicks at the loop point";
      // No jump of the running level either: compare block averages across the seam.
      std::vector<double> means;
      for (size_t at = 0; at + block <= n; at += block) {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i) sum += x[i];
        means.push_back(sum / block);
      }
      std::vector<double> meanSteps;
      for (size_t i = 1; i < means.size(); ++i) meanSteps.push_back(std::fabs(means[i] - means[i - 1]));
      double head = 0.0, tail = 0.0;
      for (size_t i = 0; i < block; ++i) {
        head += x[i];
        tail += x[n - block + i];
      }
      EXPECT_LE(std::fabs(head - tail) / block, 2.0 * Percentile(meanSteps, 0.99) + 1e-3) << "level jumps at the seam";
      double sum = 0.0;
      for (const double s : x) sum += s;
      EXPECT_LE(std::fabs(sum / static_cast<double>(n)), 2e-3) << "offset from zero";
    }
  }
}

// The loudness of a signal block by block in two bands, under and over about
// 2 kHz (a one-pole split), in dB of full scale.
struct Envelope {
  std::vector<double> low, high;
};

Envelope BandEnvelope(const std::vector<double>& x, size_t block) {
  constexpr double kSplitHz = 2000;
  const double k = 1 - std::exp(-2 * 3.14159265358979 * kSplitHz / 44100.0);
  Envelope e;
  double smooth = 0, lowEnergy = 0, highEnergy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    smooth += k * (x[i] - smooth);
    lowEnergy += smooth * smooth;
    highEnergy += (x[i] - smooth) * (x[i] - smooth);
    if ((i + 1) % block == 0) {
      e.low.push_back(10 * std::log10(lowEnergy / double(block) + 1e-12));
      e.high.push_back(10 * std::log10(highEnergy / double(block) + 1e-12));
      lowEnergy = highEnergy = 0;
    }
  }
  return e;
}

// Encoding changes nothing a player hears: the decoded clip has every sample of
// the synthesised one, and block by block the loudness of its low and high
// sounds stays within a fraction of a decibel of the synthesised clip's
// wherever there is something to hear.
TEST(AudioClips, TheShippedClipsSoundAsSynthesised) {
  constexpr size_t kBlock = 1024;         // 23 ms
  constexpr double kHeardDb = -50;        // quieter blocks are under the mix
  constexpr double kMostChangeDb = 1.0;   // for 99 blocks in 100
  for (const std::string& clip : kClipNames) {
    SCOPED_TRACE(clip);
    const Wav made = ReadWav(SynthesisedClip(clip));
    const Wav shipped = DecodeOgg(BuiltClip(clip));
    ASSERT_EQ(made.error, "");
    ASSERT_EQ(shipped.error, "");
    ASSERT_EQ(shipped.channels, made.channels);
    EXPECT_EQ(shipped.rate, made.rate);
    ASSERT_EQ(shipped.Frames(), made.Frames());
    for (size_t c = 0; c < made.samples.size(); ++c) {
      const Envelope x = BandEnvelope(made.samples[c], kBlock), y = BandEnvelope(shipped.samples[c], kBlock);
      std::vector<double> changes;
      for (size_t b = 0; b < x.low.size(); ++b) {
        if (x.low[b] > kHeardDb) changes.push_back(std::fabs(y.low[b] - x.low[b]));
        if (x.high[b] > kHeardDb) changes.push_back(std::fabs(y.high[b] - x.high[b]));
      }
      if (changes.empty()) continue;
      EXPECT_LE(Percentile(changes, 0.99), kMostChangeDb);
    }
  }
}

TEST(AudioSynth, TheSameRecipesGiveTheSameBytes) {
  const ScratchFolder scratch("again");
  const fs::path out = scratch.path / "clips";
  const ToolRun run = RunSynth(fs::path(SOURCE_ASSETS_DIR) / "audio", out);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const std::string& clip : kClipNames)
    EXPECT_TRUE(ReadBytes(out / (clip + ".ogg")) == ReadBytes(BuiltClip(clip))) << clip << " differs from the build's";
}

TEST(AudioSynth, WhatTheRecipeSaysIsWhatComesOut) {
  const ScratchFolder scratch("exact");
  const fs::path& folder = scratch.path;
  // A4 for one second: 440 cycles, so about 880 sign changes.
  WriteFile(folder / "sfx" / "Tone.json",
            R"({"duration": 1.0, "layers": [{"wave": "sine", "pitchStart": "A4", "length": 0.9, "release": 0.05}]})");
  // Two bars of 4/4 at 120 beats a minute: exactly four seconds, whatever the notes.
  // The last chord rings 0.2 s past the end, into the first beat, where nothing starts.
  WriteFile(folder / "music" / "Tune.json",
            R"({"tempo": 120, "bars": 2, "voices": [
                 {"name": "lead", "wave": "triangle", "release": 0.5, "notes": "R:1 E5 G5 [ C6:1/2 ]x2 | C5+E5+G5:4 |"},
                 {"name": "beat", "kit": "Tiny", "notes": "R:1 H K H | [ K:1 H ]x2 |"}]})");
  WriteFile(folder / "kits" / "Tiny.json",
            R"({"K": {"layers": [{"wave": "sine", "pitchStart": 120, "pitchEnd": 50, "length": 0.1}]},
                "H": {"layers": [{"wave": "noise", "length": 0.02, "highpass": 6000}]}})");
  const ToolRun run = RunSynth(folder, folder / "clips", true);
  ASSERT_EQ(run.status, 0) << run.output;

  const Wav tone = ReadWav(folder / "clips" / "Tone.wav");
  ASSERT_EQ(tone.error, "");
  EXPECT_EQ(tone.Frames(), 44100u);
  int signChanges = 0;
  for (size_t i = 1; i < tone.Frames(); ++i)
    if ((tone.samples[0][i] >= 0.0) != (tone.samples[0][i - 1] >= 0.0)) ++signChanges;
  EXPECT_NEAR(signChanges, 2 * 440 * 0.95, 10);

  const Wav tune = ReadWav(folder / "clips" / "Tune.wav");
  ASSERT_EQ(tune.error, "");
  EXPECT_EQ(tune.Frames(), 4u * 44100u);
  // The chord's tail is heard at the start of the loop, fading where it left off.
  const std::vector<double>& left = tune.samples[0];
  double tailStart = 0.0, tailLater = 0.0;
  for (size_t i = 0; i < 2205; ++i) {
    tailStart = std::max(tailStart, std::fabs(left[i]));
    tailLater = std::max(tailLater, std::fabs(left[6615 + i]));
  }
  EXPECT_GT(tailStart, 0.02);
  EXPECT_LT(tailLater, tailStart);
}

struct BadRecipe {
  const char* file;  // under the scratch source folder
  const char* text;
  const char* expected;  // part of the one-line message
};

TEST(AudioSynth, AWrongRecipeStopsTheBuildWithALineSayingWhere) {
  const std::vector<BadRecipe> cases = {
      {"sfx/Typo.json", R"({"layers": [{"wave": "sine", "pitchStrat": 440, "length": 0.1}]})",
       "sfx/Typo.json: layers[0].pitchStrat: unknown parameter"},
      {"sfx/Wave.json", R"({"layers": [{"wave": "sawtooth", "pitchStart": 440, "length": 0.1}]})",
       "layers[0].wave: unknown waveform"},
      {"sfx/Unpitched.json", R"({"layers": [{"wave": "square", "length": 0.1}]})", "needs a \"pitchStart\""},
      {"sfx/Broken.json", "{\"layers\": [\n  {\"wave\": \"sine\",,}\n]}", "sfx/Broken.json: line 2"},
      {"music/Bar.json", R"({"tempo": 100, "bars": 2, "voices": [{"notes": "C4:1 D4 E4 | F4:5 |"}]})",
       "voices[0].notes: bar line at beat 3"},
      {"music/Short.json", R"({"tempo": 100, "bars": 2, "voices": [{"notes": "C4:4"}]})",
       "the notes last 4 beats, the loop 8"},
      {"music/Note.json", R"({"tempo": 100, "bars": 1, "voices": [{"notes": "H4:4"}]})", "bad note name \"H4\""},
      {"music/Drum.json", R"({"tempo": 100, "bars": 1, "voices": [{"kit": "Tiny", "notes": "Z:4"}]})",
       "the kit \"Tiny\" has no \"Z\""},
      {"music/Group.json", R"({"tempo": 100, "bars": 1, "voices": [{"notes": "[ C4:1 D4 ]x2 ]"}]})",
       "\"]\" closes no group"},
  };
  for (const BadRecipe& bad : cases) {
    SCOPED_TRACE(bad.file);
    const ScratchFolder scratch("bad");
    const fs::path& folder = scratch.path;
    WriteFile(folder / "kits" / "Tiny.json",
              R"({"K": {"layers": [{"wave": "sine", "pitchStart": 90, "length": 0.1}]}})");
    WriteFile(folder / bad.file, bad.text);
    const ToolRun run = RunSynth(folder, folder / "clips");
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.output, HasSubstr(bad.expected));
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

}  // namespace
