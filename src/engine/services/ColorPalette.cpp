#include "engine/services/ColorPalette.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::uint32_t kBins = 1u << 15;

struct BinTotal {
  std::uint64_t count = 0;
  std::uint64_t r = 0, g = 0, b = 0;  // sums of the exact channel values
};

int Channel(std::uint32_t bin, int axis) { return int((bin >> (10 - 5 * axis)) & 31u); }

// A box of the colour cube: a range of the used bins, sorted as needed.
struct Box {
  size_t begin, end;
  std::uint64_t count;
  int longestAxis = 0;
  int longestRange = 0;
};

void Measure(Box& box, const std::vector<std::uint32_t>& bins, const std::vector<BinTotal>& totals) {
  int low[3] = {31, 31, 31}, high[3] = {0, 0, 0};
  box.count = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], Channel(bins[i], a));
      high[a] = std::max(high[a], Channel(bins[i], a));
    }
    box.count += totals[bins[i]].count;
  }
  box.longestAxis = 0;
  box.longestRange = -1;
  for (int a = 0; a < 3; ++a)
    if (high[a] - low[a] > box.longestRange) {
      box.longestRange = high[a] - low[a];
      box.longestAxis = a;
    }
}

std::uint64_t Weight(const Box& box) { return box.count * std::uint64_t(box.longestRange); }

}  // namespace

ColorPalette ColorPalette::Build(std::span<const std::span<const std::uint8_t>> pictures) {
  std::vector<BinTotal> totals(kBins);
  for (std::span<const std::uint8_t> rgb : pictures) {
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      BinTotal& t = totals[Bin(rgb[i], rgb[i + 1], rgb[i + 2])];
      ++t.count;
      t.r += rgb[i];
      t.g += rgb[i + 1];
      t.b += rgb[i + 2];
    }
  }
  std::vector<std::uint32_t> bins;
  for (std::uint32_t bin = 0; bin < kBins; ++bin)
    if (totals[bin].count) bins.push_back(bin);

  ColorPalette palette;
  if (bins.empty()) {
    palette.colors_.push_back({0, 0, 0});
    return palette;
  }

  // Split the box with the most pixels times the length of its longest side
  // (of those that can still be split) at its pixel median along that side,
  // until there are enough boxes.
  std::vector<Box> boxes;
  boxes.push_back({0, bins.size(), 0});
  Measure(boxes.back(), bins, totals);
  while (boxes.size() < size_t(kMaxColors)) {
    Box* widest = nullptr;
    for (Box& box : boxes)
      if (box.end - box.begin > 1 && box.longestRange > 0 && (!widest || Weight(box) > Weight(*widest))) widest = &box;
    if (!widest) break;
    const int axis = widest->longestAxis;
    std::sort(bins.begin() + std::ptrdiff_t(widest->begin), bins.begin() + std::ptrdiff_t(widest->end),
              [axis](std::uint32_t x, std::uint32_t y) { return Channel(x, axis) < Channel(y, axis); });
    std::uint64_t seen = 0;
    size_t split = widest->begin + 1;
    for (size_t i = widest->begin; i + 1 < widest->end; ++i) {
      seen += totals[bins[i]].count;
      split = i + 1;
      if (seen * 2 >= widest->count) break;
    }
    Box upper{split, widest->end, 0};
    widest->end = split;
    Measure(*widest, bins, totals);
    Measure(upper, bins, totals);
    boxes.push_back(upper);
  }

  for (const Box& box : boxes) {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      const BinTotal& t = totals[bins[i]];
      r += t.r, g += t.g, b += t.b, n += t.count;
    }
    const auto index = std::uint8_t(palette.colors_.size());
    palette.colors_.push_back(
        {std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n), std::uint8_t((b + n / 2) / n)});
    for (size_t i = box.begin; i < box.end; ++i) palette.binIndex_[bins[i]] = index;
  }
  return palette;
}

}  // namespace engine
