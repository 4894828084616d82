/*
 * Exercises a settings store that flattens nested JSON into dotted keys, and the separate check
 * that judges the stored values. Merging from JSON, a key=value text or a file reports refusal
 * through a false return and an error message. Values are interpreted only when a typed read asks
 * for them, so set() accepts unusable text. Such text shows up later, as a typed read's fallback
 * or as a message from checkSettingValues.
 */
#include "platform/app/Settings.h"
#include "platform/app/SettingsCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora {
namespace {

TEST(Settings, NestedJsonGivesDottedKeysAndTypedReads) {
  Settings s;
  std::string error;
  ASSERT_TRUE(s.mergeJson(nlohmann::json::parse(R"({"ads": {"rewardedUnit": "unit-1", "delay": 0.5},
                                                   "screen": {"width": 2400}, "web": {"sandboxOnly": false}})"),
                          &error))
      << error;
  EXPECT_EQ(s.get("ads.rewardedUnit"), "unit-1");
  EXPECT_DOUBLE_EQ(s.getDouble("ads.delay", 0), 0.5);
  EXPECT_EQ(s.getInt("screen.width", 0), 2400);
  // The fallback is the opposite of the stored value, so a read that missed the key would fail
  // here.
  EXPECT_FALSE(s.getBool("web.sandboxOnly", true));
  EXPECT_EQ(s.getInt("missing", 7), 7);
}

TEST(Settings, BadInputIsRefusedWithAMessageAndChangesNothing) {
  Settings s;
  // This one key is the witness: the count of 1 after the four refusals shows that none added
  // anything.
  s.set("keep", "1");
  std::string error;
  EXPECT_FALSE(s.mergeJson(nlohmann::json::parse(R"({"a": [1, 2]})"), &error));
  EXPECT_NE(error.find("'a'"), std::string::npos);
  EXPECT_FALSE(s.mergeJson(nlohmann::json::parse("[1]"), &error));
  EXPECT_FALSE(s.mergeAssignment("novalue", &error));
  EXPECT_FALSE(s.mergeFile("/nonexistent/settings.json", &error));
  EXPECT_NE(error.find("/nonexistent/settings.json"), std::string::npos);
  EXPECT_EQ(s.all().size(), 1u);
  ASSERT_TRUE(s.mergeAssignment("screen.width=1280", &error));
  EXPECT_EQ(s.getInt("screen.width", 0), 1280);
  s.set("screen.width", "12x");
  // Trailing text spoils the whole number: "12x" reads as the fallback 99, not as 12.
  EXPECT_EQ(s.getInt("screen.width", 99), 99);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Wraps a string in the given number of objects, so nested(2) is {"a":{"a":"leaf"}}. However deep,
// it holds one leaf and so gives one setting.
nlohmann::json nested(int depth) {
  nlohmann::json doc = "leaf";
  for (int i = 0; i < depth; ++i) doc = nlohmann::json{{"a", std::move(doc)}};
  return doc;
}

// Each side of the depth bound, and a hostile depth far past it, which once used up the
// stack in the flattening.
TEST(Settings, NestingIsBoundedAndADeepFileIsRefusedWithoutHarm) {
  Settings s;
  std::string error;
  EXPECT_TRUE(s.mergeJson(nested(Settings::kMaxDepth), &error)) << error;
  EXPECT_EQ(s.all().size(), 1u);
  Settings t;
  EXPECT_FALSE(t.mergeJson(nested(Settings::kMaxDepth + 1), &error));
  // The message spells out the bound, so changing kMaxDepth means changing this text too.
  EXPECT_NE(error.find("nested deeper than 32 levels"), std::string::npos) << error;
  EXPECT_TRUE(t.all().empty());

  const test::TempDir dir;
  const auto file = dir / "deep.json";
  {
    // The inner block closes the stream, so the whole text is on disk before mergeFile reads it.
    std::ofstream out(file);
    for (int i = 0; i < 10000; ++i) out << "{\"a\":";
    out << "1" << std::string(10000, '}');
  }
  EXPECT_FALSE(t.mergeFile(file, &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos);
  // The full dotted key of 10000 levels would take 19999 characters.
  EXPECT_LT(error.size(), 200u) << "the key shown is cut short";
  EXPECT_FALSE(t.mergeFile(dir.path(), &error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(SettingsCheck, NumbersAndFlagsMustBeInTheirRange) {
  // A key appears twice where both ends of its range, or a bound and a type, need a case. Flag
  // words are case-sensitive: "true" passes and "TRUE" does not.
  const struct {
    const char* key;
    const char* good;  // at a boundary
    const char* bad;   // just past it, or of the wrong type
  } cases[] = {
      {"screen.width", "16384", "16385"},
      {"screen.height", "1", "0"},
      {"screen.dpi", "2000", "2000.5"},
      {"web.connectTimeout", "0", "-0.001"},
      {"web.totalTimeout", "86400", "86401"},
      {"web.maxRedirects", "50", "51"},
      {"web.maxRedirects", "0", "1.5"},
      {"web.sandboxOnly", "false", "maybe"},
      {"device.network", "true", "yes"},
      {"ads.sandbox.loadDelay", "3600", "inf"},
      {"ads.sandbox.showDuration", "0.5", "nan"},
      {"services.sandbox.answerDelay", "0", "soon"},
      {"billing.sandbox.firstOrderNumber", "1", "0"},
      {"billing.sandbox.firstOrderNumber", "2147483647", "2147483648"},
      {"remoteconfig.gameXmlId", "0", "-1"},
      {"remoteconfig.testingBuild", "off", "no"},
      {"remoteconfig.ratingTimeInSec", "86400", "86401"},
      {"remoteconfig.menuLoadTime", "3600", "1.5"},
      {"analytics.useHttps", "true", "TRUE"},
      {"analytics.queueLimit", "100000", "100001"},
  };
  // Absent keys are no error, so an empty store passes.
  EXPECT_EQ(checkSettingValues(Settings{}), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Settings s;
    s.set(c.key, c.good);
    EXPECT_EQ(checkSettingValues(s), "");
    // Replaces the good value under the same key, leaving the bad one as the only thing to report.
    s.set(c.key, c.bad);
    const std::string why = checkSettingValues(s);
    // rfind with position 0 matches only at the start, so this pins the prefix, such as "setting
    // screen.height = '0' must be ", and leaves the wording of the rule free.
    EXPECT_EQ(why.rfind(std::string("setting ") + c.key + " = '" + c.bad + "' must be ", 0), 0u) << why;
  }
}

}  // namespace
}  // namespace velmora
