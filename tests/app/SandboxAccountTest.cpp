/*
 * Saves and loads the sandbox account, a JSON file beside the prefs store that holds the next
 * order number and the purchases still owned. Loading is made to succeed in every case tried here:
 * a missing file gives a new account, and a damaged one is renamed out of the way, reported in the
 * message and replaced by a new account.
 */
#include "app/SandboxAccount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velmora::cli {
namespace {

struct SandboxAccountTest : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path file = SandboxAccount::pathFor(dir / "prefs.sqlite");

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // load reads it.
  void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(SandboxAccountTest, LivesBesideTheStore) { EXPECT_EQ(file, dir / "prefs.sqlite.sandbox.json"); }

TEST_F(SandboxAccountTest, KeepsTheOrderNumberAndTheOwnedPurchases) {
  SandboxAccount account;
  account.nextOrderNumber = 7;
  account.owned = {{"com.orvane.herdrush.100kcoins", "GPA.SANDBOX-00006", "sandbox-token-00006-x"}};
  std::string error;
  ASSERT_TRUE(account.save(file, &error)) << error;
  const SandboxAccount::Loaded loaded = SandboxAccount::load(file);
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.message, "");
  EXPECT_EQ(loaded.account.nextOrderNumber, 7);
  ASSERT_EQ(loaded.account.owned.size(), 1u);
  EXPECT_EQ(loaded.account.owned[0].orderId, "GPA.SANDBOX-00006");
  EXPECT_EQ(loaded.account.owned[0].purchaseToken, "sandbox-token-00006-x");
  // No ".tmp" file may remain beside the account after a successful save.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file.string() + ".tmp")));
}

TEST_F(SandboxAccountTest, NoFileIsANewAccount) {
  const SandboxAccount::Loaded loaded = SandboxAccount::load(file);
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.message, "");
  // 0 marks an account without orders yet; in a file the number has to be 1 or more, as the
  // damaged cases below show.
  EXPECT_EQ(loaded.account.nextOrderNumber, 0);
  EXPECT_TRUE(loaded.account.owned.empty());
}

TEST_F(SandboxAccountTest, ADamagedFileIsSetAsideAndSaidSo) {
  // The order of the rows matters: the checks after the loop find the first and the seventh by
  // index.
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"{\"billing\": {\"nextOrder", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{\"orders\": 3}", "no \"billing\" object"},
      {R"({"billing": {"nextOrderNumber": 0, "owned": []}})", "\"nextOrderNumber\" is not a whole number from 1 up"},
      {R"({"billing": {"nextOrderNumber": "3", "owned": []}})", "\"nextOrderNumber\" is not a whole number"},
      {R"({"billing": {"nextOrderNumber": 3}})", "\"owned\" is not a list"},
      {R"({"billing": {"nextOrderNumber": 3, "owned": [{"productId": "p", "orderId": "o"}]}})",
       "an owned purchase lacks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Every round writes to the same path, which is free again because the load before it moved
    // the damaged file away.
    write(file, c.text);
    const SandboxAccount::Loaded loaded = SandboxAccount::load(file);
    EXPECT_TRUE(loaded.ok);
    EXPECT_NE(loaded.message.find(c.why), std::string::npos) << loaded.message;
    EXPECT_NE(loaded.message.find("set aside as"), std::string::npos) << loaded.message;
    EXPECT_EQ(loaded.account.nextOrderNumber, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // Nothing is overwritten: each damaged file keeps its bytes under a name of its own.
  EXPECT_EQ(read(file.string() + ".damaged"), cases[0].text);
  // The first damaged file takes the plain ".damaged" name and later ones a number, so the
  // seventh, cases[6], ends up as ".damaged-6".
  EXPECT_EQ(read(file.string() + ".damaged-6"), cases[6].text);
}

}  // namespace
}  // namespace velmora::cli
