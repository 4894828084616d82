#include "app/PrefsCommand.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora::cli {
namespace {

struct PrefsCommandTest : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
  std::ostringstream out, err;
  int run(std::vector<std::string> words) {
    out.str("");
    err.str("");
    return runPrefsCommand(file, words, out, err);
  }
};

TEST_F(PrefsCommandTest, SetGetListDeleteReset) {
  EXPECT_EQ(run({"set", "totalcoins", "int", "25000"}), 0);
  EXPECT_EQ(run({"set", "char2data", "text", "true"}), 0);
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "25000\n");
  EXPECT_EQ(run({"list"}), 0);
  EXPECT_EQ(out.str(), "char2data\ttext\ttrue\ntotalcoins\tint\t25000\n");
  EXPECT_EQ(run({"delete", "char2data"}), 0);
  EXPECT_EQ(run({"get", "char2data"}), 1);
  EXPECT_EQ(run({"reset"}), 0);
  EXPECT_EQ(run({"list"}), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(PrefsCommandTest, BadArgumentsChangeNothing) {
  EXPECT_EQ(run({"set", "totalcoins", "int", "7"}), 0);
  EXPECT_EQ(run({"set", "totalcoins", "int", "lots"}), 2);
  EXPECT_NE(err.str().find("not a 32-bit integer"), std::string::npos);
  EXPECT_EQ(run({"set", "totalcoins", "blob", "1"}), 2);
  EXPECT_EQ(run({"frobnicate"}), 2);
  EXPECT_EQ(run({"get"}), 2);
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "7\n");
}

}  // namespace
}  // namespace velmora::cli
