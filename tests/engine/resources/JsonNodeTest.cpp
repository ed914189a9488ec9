/*
 * Checks how JSON text becomes nodes and how nodes turn into texts, numbers and booleans. Most
 * tests parse a small literal, walk to a node with [] and then convert it. A lookup that finds
 * nothing gives a null node instead of failing, so errors come from the conversion or from the
 * parse, as a DataError naming the file. The two helpers wrap a single value for parsing and turn
 * a thrown error into a text to compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/resources/JsonNode.h"
#include "engine/resources/Resources.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::EndsWith;

namespace {

// Wraps the value in an object and returns the node under "v". The root is a temporary that is
// gone on return, so this relies on a node keeping its document alive.
JsonNode ValueOf(const std::string& json) { return JsonNode::Parse("{\"v\": " + json + "}", "test.json")["v"]; }

// Returns a fixed text when nothing is thrown, so a missing error shows up as a failed comparison.
// Exceptions other than DataError pass through and fail the test.
std::string ErrorOf(const auto& action) {
  try {
    action();
  } catch (const DataError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonNode, TextOfEveryKindOfValue) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {R"("abc")", "abc"},
      {R"("")", ""},
      {R"("caf\u00e9")", "caf\xc3\xa9"},
      {"1500", "1500"},
      {"-3", "-3"},
      {"0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"1500.0", "1500"},
      {"1.5", "1.5"},
      {"2.50", "2.5"},
      {"0.1", "0.1"},
      {"-0.25", "-0.25"},
      {"1e6", "1000000"},
      {"1e-9", "1e-09"},
      {"true", "true"},
      {"false", "false"},
      {"null", std::nullopt},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(ValueOf(json).Text(), text) << json;
}

TEST(JsonNode, AbsentIsNoTextUnequalToEveryText) {
  // The first object has an empty Boss and the second has no Boss at all, which are the two cases
  // to be told apart.
  const JsonNode levels = JsonNode::Parse(R"([[{"Boss": "", "Dark": "yes"}, {"Dark": "Yes"}]])", "levels.json");
  const JsonNode ordinary = levels[0][0];
  const JsonNode boss = levels[0][1];
  EXPECT_EQ(ordinary["Boss"].Text(), std::optional<std::string>(""));
  EXPECT_EQ(boss["Boss"].Text(), std::nullopt);
  // An optional without a value is unequal to one holding an empty text, so comparing with "" does
  // not match an absent key.
  EXPECT_NE(boss["Boss"].Text(), std::optional<std::string>(""));
  EXPECT_TRUE(boss["Boss"].IsNull());
  EXPECT_FALSE(ordinary["Boss"].IsNull());
  EXPECT_NE(boss["Dark"].Text(), std::optional<std::string>("yes"));  // exact comparison

  // Lookups past the end, of the wrong kind or through a null node stay null.
  for (const JsonNode& node : {levels[5], levels[0][2], levels["key"], ordinary[0], boss["Boss"]["Deeper"][3]}) {
    EXPECT_TRUE(node.IsNull());
    EXPECT_EQ(node.Text(), std::nullopt);
    EXPECT_EQ(node.Size(), 0u);
  }
}

TEST(JsonNode, ConvertsNumbersAndNumericTexts) {
  // 1500.0 counts as whole because its fraction is zero, and 2147483647 is the largest value a
  // 32-bit int holds.
  const std::vector<std::pair<std::string, int>> ints = {
      {R"("1500")", 1500}, {"1500", 1500}, {R"("-7")", -7}, {"1500.0", 1500}, {"2147483647", 2147483647}};
  for (const auto& [json, number] : ints) EXPECT_EQ(ValueOf(json).ToInt(), number) << json;
  const std::vector<std::pair<std::string, float>> floats = {
      {R"("1.5")", 1.5f}, {"2", 2.0f}, {R"("2")", 2.0f}, {"-0.25", -0.25f}, {R"("1e3")", 1000.0f}};
  for (const auto& [json, number] : floats) EXPECT_FLOAT_EQ(ValueOf(json).ToFloat(), number) << json;
  EXPECT_TRUE(ValueOf("true").ToBool());
  // The text "false" converts by its content; it does not become true for being a non-empty text.
  EXPECT_FALSE(ValueOf(R"("false")").ToBool());
}

TEST(JsonNode, WrongValuesThrowNamingFileAndPath) {
  // Puts the value in the third object of the first list, so each error must carry the path
  // [0][2].PerfectTime.
  const auto errorAt = [](const std::string& json, auto convert) {
    const JsonNode root = JsonNode::Parse(R"([[{}, {}, {"PerfectTime": )" + json + "}]]", "levels.json");
    return ErrorOf([&] { convert(root[0][2]["PerfectTime"]); });
  };
  const auto toInt = [](const JsonNode& n) { return n.ToInt(); };
  const auto toFloat = [](const JsonNode& n) { return n.ToFloat(); };
  const auto toBool = [](const JsonNode& n) { return n.ToBool(); };
  const auto text = [](const JsonNode& n) { return n.Text(); };
  // Texts must be a number from end to end: a leading blank, a plus sign or trailing letters are
  // refused. 3000000000 and -3000000000 are whole but lie outside the int range, and must give an
  // error, not a wrapped number.
  const std::vector<std::string> notWhole = {R"("abc")", R"("15x")", R"("")", R"(" 15")", R"("+15")", "1.5", "true",
                                             "null", "{}", "[]", R"("99999999999")", "3000000000", "-3000000000"};
  for (const auto& json : notWhole)
    EXPECT_THAT(errorAt(json, toInt), HasSubstr("levels.json: [0][2].PerfectTime: expected a whole number")) << json;
  // 1e39 fits a double but is above the largest float, about 3.4e38, so it is refused rather than
  // turned into infinity. The texts "nan" and "inf" are refused too, though common number parsers
  // accept them.
  for (const auto& json : {R"("abc")", R"("nan")", R"("inf")", R"("1e99")", "{}", "null", "1e39", "-1e39"})
    EXPECT_THAT(errorAt(json, toFloat), HasSubstr("levels.json: [0][2].PerfectTime: expected a number")) << json;
  // Only the exact lower-case words count, so neither 1 nor "True" is taken as true.
  for (const auto& json : {R"("yes")", "1", R"("True")"})
    EXPECT_THAT(errorAt(json, toBool), HasSubstr("levels.json: [0][2].PerfectTime: expected true or false")) << json;
  // Objects and lists have no text and throw, while a null or absent value gives an empty
  // optional.
  for (const auto& json : {"{}", "[1]"})
    EXPECT_THAT(errorAt(json, text), HasSubstr("levels.json: [0][2].PerfectTime: expected a text")) << json;

  // A long text is quoted in part, cut between characters: "a" and then two-byte letters.
  std::string accented = "\"a";
  for (int i = 0; i < 40; ++i) accented += "\xC3\xA9";
  // In the expected text, substr(2, 38) skips the opening quote and the "a" and takes 19 letters
  // of two bytes. With the "a" that is 39 bytes; the twentieth letter would take bytes 40 and 41,
  // so the cut falls before it and no letter is split.
  EXPECT_THAT(errorAt(accented + "\"", toInt), EndsWith("found text \"a" + accented.substr(2, 38) + "...\""));
  // 1e400 is beyond the range of a double, so the parse itself fails, before any conversion.
  EXPECT_THAT(ErrorOf([] { JsonNode::Parse("[1e400]", "big.json"); }), HasSubstr("big.json"));

  const JsonNode root = JsonNode::Parse("{}", "menus.json");
  // Null nodes still remember the keys they were reached by, so the message gives the full path
  // although Splash is already absent.
  EXPECT_EQ(ErrorOf([&] { root["Splash"]["Music"].ToInt(); }),
            "menus.json: Splash.Music: expected a whole number, found nothing (no such key or index)");
  EXPECT_THAT(ErrorOf([&] { JsonNode().ToFloat(); }), HasSubstr("(top level)"));
}

TEST(JsonNode, KeysAndElementsKeepFileOrder) {
  const JsonNode root = JsonNode::Parse(R"({"Splash": 1, "MainMenu": 2, "About": {"z": 0, "a": 1}, "List": [3, 1, 2]})",
                                        "menus.json");
  EXPECT_TRUE(root.IsObject());
  EXPECT_EQ(root.Size(), 4u);
  EXPECT_THAT(root.Keys(), ElementsAre("Splash", "MainMenu", "About", "List"));
  // "z" before "a" shows that the keys are not sorted.
  EXPECT_THAT(root["About"].Keys(), ElementsAre("z", "a"));
  const JsonNode list = root["List"];
  EXPECT_TRUE(list.IsArray());
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[0].ToInt(), 3);
  EXPECT_EQ(list[2].ToInt(), 2);
  EXPECT_TRUE(list.Keys().empty());
}

TEST(JsonNode, LargeObjectsFindEveryKeyAndARepeatedKeyKeepsItsFirstPlace) {
  std::string text = "{";
  for (int i = 0; i < 100; ++i) text += "\"K" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  // K7 appears a second time here. The later value wins but the key keeps its place at index 7, so
  // the size is 100 numbered keys plus Inner, 101.
  text += R"("K7": "again", "Inner": {"a": 1, "b": 2, "a": 3}})";
  const JsonNode root = JsonNode::Parse(text, "big.json");
  EXPECT_EQ(root.Size(), 101u);
  EXPECT_EQ(root["K99"].ToInt(), 99);
  EXPECT_EQ(root["K7"].Text(), "again");
  EXPECT_EQ(root.Keys()[7], "K7");
  EXPECT_TRUE(root["K100"].IsNull());
  EXPECT_THAT(root["Inner"].Keys(), ElementsAre("a", "b"));
  EXPECT_EQ(root["Inner"]["a"].ToInt(), 3);
  // The brackets are balanced, so the depth of 600 is the only reason to refuse this text.
  EXPECT_THAT(ErrorOf([] { JsonNode::Parse(std::string(600, '[') + std::string(600, ']'), "deep.json"); }),
              HasSubstr("deep.json: nested more than"));
}

TEST(JsonNode, NodesKeepTheirDocumentAlive) {
  JsonNode music;
  {
    const JsonNode root = JsonNode::Parse(R"({"MainMenu": {"Music": "MusicMenu"}})", "menus.json");
    // The root goes out of scope at the closing brace, and this node alone must keep the parsed
    // data, the file name and its path.
    music = root["MainMenu"];
  }
  const JsonNode copy = music;
  EXPECT_EQ(copy["Music"].Text(), "MusicMenu");
  EXPECT_EQ(copy.File(), "menus.json");
  EXPECT_EQ(copy["Music"].Path(), "MainMenu.Music");
}

TEST(JsonNode, ParseErrorsGiveFileLineAndColumn) {
  // Columns count from 1. In "[1, 2,]" the closing bracket is the seventh character, and a text
  // that ends too early is reported one past its end: seven characters give column 8.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\n  \"a\": 1,\n  x\n}", "bad.json: line 3, column 3: "},
      {"[1, 2,]", "bad.json: line 1, column 7: "},
      {"{\"a\": 1", "bad.json: line 1, column 8: "},
      {"{} x", "bad.json: line 1, column 4: "},
      {"", "bad.json: line 1, column 1: "},
      {"// no comments\n{}", "bad.json: line 1, column 1: "},
  };
  for (const auto& [text, start] : cases) {
    const std::string& bad = text;  // clang 14 cannot capture a structured binding
    const std::string error = ErrorOf([&] { JsonNode::Parse(bad, "bad.json"); });
    EXPECT_TRUE(error.starts_with(start)) << error;
    // The message must stay on one line even when the bad text has line breaks.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(JsonNode, ReadsAShippedTableThroughResources) {
  const Resources resources({std::filesystem::path(NUBBO_TEST_FIXTURES) / "resources" / "first"});
  // The name is passed twice: once to find the file and once for the parser to use in its
  // messages.
  const JsonNode levels = JsonNode::Parse(resources.ReadText("data/Levels.json"), "data/Levels.json");
  EXPECT_EQ(levels.Size(), 2u);
  EXPECT_EQ(levels[0][0]["PerfectScore"].Text(), "1500");
  EXPECT_EQ(levels[0][1]["PerfectTime"].ToInt(), 24500);
  EXPECT_EQ(levels[0][1]["PerfectScore"].ToInt(), 1750);
  EXPECT_EQ(levels[0][2]["PerfectScore"].Text(), "2500.5");
  EXPECT_EQ(levels[0][2]["Boss"].Text(), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { levels[1][0]["PerfectTime"].ToInt(); }),
            "data/Levels.json: [1][0].PerfectTime: expected a whole number, found text \"soon\"");
  // The expected line and column show that the file was found and read, and that the parse is what
  // failed.
  EXPECT_THAT(ErrorOf([&] { JsonNode::Parse(resources.ReadText("data/Broken.json"), "data/Broken.json"); }),
              HasSubstr("data/Broken.json: line 3, column 36: "));
}

}  // namespace
