#include "platform/app/Settings.h"

#include <gtest/gtest.h>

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
  EXPECT_FALSE(s.getBool("web.sandboxOnly", true));
  EXPECT_EQ(s.getInt("missing", 7), 7);
}

TEST(Settings, BadInputIsRefusedWithAMessageAndChangesNothing) {
  Settings s;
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
  EXPECT_EQ(s.getInt("screen.width", 99), 99);
}

}  // namespace
}  // namespace velmora
