// The window's settings in the store: read back as they were written, and
// anything else taken for no place at all.
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "game/services/DisplaySettings.h"
#include "support/TempFolder.h"

namespace {

using game::DisplaySettings;

// The inner block closes the first store before the second opens the same file, so the values
// checked at the end come from disk rather than from an object still in memory. The folder is
// declared first and so outlives both stores.
TEST(DisplaySettings, AWindowRememberedIsTheWindowOfTheNextStart) {
  testsupport::TempFolder folder;
  {
    engine::KeyValueStore store(folder.path / "store.sqlite3");
    EXPECT_FALSE(DisplaySettings::StoredPlace(store));
    EXPECT_FALSE(DisplaySettings::StoredFullscreen(store));
    DisplaySettings::Remember(store, {-40, 120, 900, 640}, true);
  }
  engine::KeyValueStore store(folder.path / "store.sqlite3");  // the next run
  const auto place = DisplaySettings::StoredPlace(store);
  ASSERT_TRUE(place);
  EXPECT_EQ(*place, (engine::WindowPlace{-40, 120, 900, 640}));  // a display left of the main one
  EXPECT_TRUE(DisplaySettings::StoredFullscreen(store));
}

TEST(DisplaySettings, AStoredPlaceThatIsNotOneIsIgnored) {
  testsupport::TempFolder folder;
  engine::KeyValueStore store(folder.path / "store.sqlite3");
  // Each text breaks the form in its own way: too few or too many parts, letters, a trailing
  // comma, a space, another separator, or a size out of range. A width of 100 is refused, while
  // 200 by 200 is accepted below.
  for (const char* text : {"", "10,20,800", "10,20,800,600,1", "a,b,c,d", "10,20,800,", "10, 20,800,600",
                           "10,20,100,600", "10,20,800,99999", "10,20,800x600"}) {
    store.Set("WINDOW", text);
    EXPECT_FALSE(DisplaySettings::StoredPlace(store)) << text;
  }
  store.Set("WINDOW", "0,0,200,200");
  EXPECT_TRUE(DisplaySettings::StoredPlace(store));
}

TEST(DisplaySettings, TheFrameRateChoicesGoRoundAndAnUnknownOneCountsAsTheDefault) {
  std::string choice = "60";
  std::vector<std::string> seen;
  // Every answer is fed into the next call, so six steps from 60 must lead back to 60.
  for (int i = 0; i < 6; ++i) seen.push_back(choice = DisplaySettings::NextFrameRate(choice));
  EXPECT_EQ(seen, (std::vector<std::string>{"120", "144", "vsync", "0", "30", "60"}));
  // Empty and unlisted choices are treated as 60, whose successor is 120.
  EXPECT_EQ(DisplaySettings::NextFrameRate(""), "120");
  EXPECT_EQ(DisplaySettings::NextFrameRate("75"), "120");
}

}  // namespace
