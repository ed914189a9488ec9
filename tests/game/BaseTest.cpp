/*
 * Checks the game's shared helpers: time and score texts, random draws, the conversion between
 * enum members and their names, and the platform queries. Each is called directly, without a
 * world. The random tests use fixed seeds, so a run always sees the same draws.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/core/AudioClipEnum.h"
#include "game/core/Base.h"

using game::AudioClipEnum;
using game::Base;

TEST(BaseFormatTest, TimeShowsMinutesSecondsAndHundredths) {
  // Rounding to hundredths happens before the split into minutes and seconds, so 59.999 carries
  // over to 01:00:00, while 3599.994 stays at 59:59:99. Minutes are not folded into hours: 6000 s
  // is 100:00:00.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0.0f, "00:00:00"},     {7.0f, "00:07:00"},      {65.432f, "01:05:43"}, {59.999f, "01:00:00"},
      {600.0f, "10:00:00"},   {6000.0f, "100:00:00"},  {9.99f, "00:09:99"},   {0.125f, "00:00:12"},  // half to even
      {0.375f, "00:00:38"},   {3599.994f, "59:59:99"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base::FormatTime(c.seconds), c.text) << c.seconds << " s";
}

TEST(BaseFormatTest, WholeSecondsShowNoStrayHundredths) {
  // total × 0.01 lands next to a whole number for every whole second.
  for (int s = 0; s < 7200; ++s) {
    // Compares the end of the text, since from 6000 s on the minutes take three digits.
    const std::string text = Base::FormatTime(float(s));
    ASSERT_EQ(text.substr(text.size() - 3), ":00") << s << " s gives " << text;
  }
}

TEST(BaseFormatTest, ScoreIsTruncatedAndPaddedToEightCharacters) {
  // The fraction is cut towards zero, so -0.9 gives plain zeros without a sign. Padding goes in
  // front of the finished number, sign included, hence 000000-5. Longer numbers keep all their
  // digits, and values beyond the int range stop at 2147483647.
  const struct {
    double score;
    const char* text;
  } cases[] = {
      {0.0, "00000000"}, {9999.9f, "00009999"}, {-5.0, "000000-5"}, {2500.0f, "00002500"},
      {123456789.0, "123456789"}, {12345678.0f, "12345678"}, {-0.9f, "00000000"}, {1e12, "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base::FormatScore(c.score), c.text) << c.score;
}

TEST(BaseRandomTest, RandomIntegerIncludesBothEnds) {
  engine::Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(Base::GetRandom(random, 3, 3), 3);
    seen.insert(Base::GetRandom(random, 0, 1));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST(BaseRandomTest, WeightedRandomBounds) {
  engine::Random random(11);
  float lowest = 100, highest = -100;
  for (int i = 0; i < 5000; ++i) {
    // Weights 0 and 1 give exactly the minimum and the maximum.
    EXPECT_EQ(Base::GetRandomWeight(random, 2, 10, 0), 2.0f);
    EXPECT_EQ(Base::GetRandomWeight(random, 2, 10, 1), 10.0f);
    // A weight below one half can reach under the minimum: with 0.25 the result may fall to 1.5,
    // although the minimum is 2.
    const float quarter = Base::GetRandomWeight(random, 2, 10, 0.25f);
    ASSERT_GE(quarter, 1.5f);
    ASSERT_LE(quarter, 10.0f);
    lowest = std::min(lowest, quarter);
    const float half = Base::GetRandomWeight(random, 2, 10, 0.5f);
    ASSERT_GE(half, 2.0f);
    ASSERT_LE(half, 10.0f);
    highest = std::max(highest, Base::GetRandomWeight(random, 2, 10, 0.9f));
  }
  EXPECT_LT(lowest, 1.6f);  // the lower bound is 2 × 0.75, and it is reached
  EXPECT_GT(highest, 9.9f);
}

TEST(BaseRandomTest, SameSeedSameDraws) {
  engine::Random a(42), b(42);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Base::GetRandom(a, 0, 1000), Base::GetRandom(b, 0, 1000));
}

TEST(BaseEnumTest, MemberNamesAreTheirTexts) {
  EXPECT_EQ(Base::Name(Base::PlayerState::die), "die");
  EXPECT_EQ(Base::Name(Base::PlayerState::appear), "appear");
  EXPECT_EQ(int(Base::PlayerState::wall), 9);
  EXPECT_EQ(Base::Name(Base::Direction::down), "down");
  EXPECT_EQ(Base::Name(Base::PlayerPhysicsMgrType::right), "right");
  EXPECT_EQ(Base::Name(Base::ButtonType::onehit), "onehit");
  EXPECT_EQ(Base::Name(Base::EnemyType::boss), "boss");
  // The member cannot be called auto, a C++ keyword, so its text differs from its name.
  EXPECT_EQ(Base::Name(Base::LanguageSelection::automatic), "auto");
  EXPECT_EQ(Base::Parse<Base::LanguageSelection>("es"), Base::LanguageSelection::es);
  EXPECT_EQ(Base::Parse<Base::Difficulty>("milky"), Base::Difficulty::milky);
  EXPECT_EQ(Base::Parse<Base::Difficulty>("Milky"), std::nullopt);
  // A value outside the enum gives an empty text, just as Parse gives nullopt for an unknown one.
  EXPECT_EQ(Base::Name(static_cast<Base::OnOff>(7)), "");
}

// Pins the numbers of several clips across the list, so a clip inserted or moved between them
// shows up here. The loop then takes each clip to its name and back.
TEST(BaseEnumTest, AudioClipsInTheirFixedOrder) {
  ASSERT_EQ(game::kAudioClipCount, 34);
  EXPECT_EQ(int(AudioClipEnum::ButtonClick), 0);
  EXPECT_EQ(int(AudioClipEnum::NubboThrow), 9);
  EXPECT_EQ(int(AudioClipEnum::LaserBeam), 17);
  EXPECT_EQ(int(AudioClipEnum::MusicWorld01), 23);
  EXPECT_EQ(int(AudioClipEnum::WallBreak), 31);
  EXPECT_EQ(int(AudioClipEnum::MusicIntro), 33);
  for (int i = 0; i < game::kAudioClipCount; ++i) {
    const auto clip = AudioClipEnum(i);
    EXPECT_EQ(game::AudioClipFromName(game::AudioClipName(clip)), clip);
    EXPECT_EQ(Base::Name(clip), game::AudioClipName(clip));
  }
  EXPECT_EQ(game::AudioClipName(AudioClipEnum::MusicEnding), "MusicEnding");
  EXPECT_EQ(game::AudioClipFromName("nubboJump"), std::nullopt);
  EXPECT_EQ(game::AudioClipFromName(""), std::nullopt);
}

TEST(BasePlatformTest, ThisBuildIsADesktopOutsideAnyEditor) {
  EXPECT_TRUE(Base::RunningOnDesktop());
  EXPECT_FALSE(Base::RunningOnEditor());
}
