/*
 * Runs the prefs command in-process on a store file in a temporary folder and checks its exit
 * code, output and error text. Code 0 is success, 1 a well-formed command that could not be
 * carried out (no such key, or a store that is busy, locked or unusable), 2 arguments that were
 * refused. Tests that expect a refusal finish, where a store already exists, by reading the value
 * back to show that it survived. Some open the store themselves, and must release it before the
 * command can use it.
 */
#include "app/PrefsCommand.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"
#include "support/WriteLockHolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace velmora::cli {
namespace {

// Counts newline characters, so unterminated text after the last newline is not counted: "a\nb"
// gives 1. A result of 1 for an error shows that a newline inside a key did not reach the message
// raw.
long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

struct PrefsCommandTest : ::testing::Test {
  test::TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::filesystem::path file = dir / "prefs.sqlite";
  std::ostringstream out, err;
  // Both streams are emptied first, so out and err hold only what the latest command wrote; check
  // them before the next call.
  int run(std::vector<std::string> words, PrefsCommandOptions options = {}) {
    out.str("");
    err.str("");
    return runPrefsCommand(file, words, out, err, options);
  }
};

TEST_F(PrefsCommandTest, SetGetListDeleteReset) {
  EXPECT_EQ(run({"set", "totalcoins", "int", "25000"}), 0);
  EXPECT_EQ(run({"set", "char2data", "text", "true"}), 0);
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "25000\n");
  EXPECT_EQ(run({"list"}), 0);
  // Entries come out in key order, not in the order they were set, with tabs between key, type and
  // value.
  EXPECT_EQ(out.str(), "char2data\ttext\ttrue\ntotalcoins\tint\t25000\n");
  EXPECT_EQ(run({"delete", "char2data"}), 0);
  // A missing key is 1, not 2: the command was well formed, but there was nothing to print.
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
  // Still 7 after a bad number and an unknown type for the same key, so neither refused set
  // touched the old value.
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "7\n");
}

// Keys a listing could not show as they are, and values out of their type's range, are
// refused before the store is opened: no file appears.
TEST_F(PrefsCommandTest, BadKeysAndValuesAreRefusedBeforeTheStoreIsOpened) {
  // Each row is a command and a fragment of the error it must give. The largest finite float is
  // about 3.4028e38, so 1e39 and -3.5e38 both fall outside; 2147483648 is 2^31, one more than a
  // 32-bit int holds.
  const struct {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"set", "", "int", "1"}, "the key is empty"},
      {{"set", "a\tb", "int", "1"}, "the key 'a\\tb' holds a control character"},
      {{"set", "a\nb", "text", "x"}, "the key 'a\\nb' holds a control character"},
      {{"get", std::string("a\x7f", 2)}, "holds a control character"},
      {{"delete", ""}, "the key is empty"},
      {{"set", "volume", "float", "1e39"}, "not a number within the float range"},
      {{"set", "volume", "float", "-3.5e38"}, "not a number within the float range"},
      {{"set", "totalcoins", "int", "2147483648"}, "not a 32-bit integer"},
      {{"list", "extra"}, "usage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + (c.words.size() > 1 ? c.words[1] : ""));
    EXPECT_EQ(run(c.words), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // The key "a\nb" would make this two lines if the message did not escape it.
    EXPECT_EQ(lines(err.str()), 1) << err.str();
  }
  // Has to come before the accepted commands below, since a successful set creates the file.
  EXPECT_FALSE(std::filesystem::exists(file));
  // The other side of each boundary.
  EXPECT_EQ(run({"set", "volume", "float", "3.4e38"}), 0) << err.str();
  EXPECT_EQ(run({"set", "totalcoins", "int", "2147483647"}), 0) << err.str();
  // A space is 0x20, just above the control range, and the UTF-8 bytes of é are all above 0x7f, so
  // neither counts as a control character.
  EXPECT_EQ(run({"set", "with space and é", "int", "1"}), 0) << err.str();
}

// A value cannot break its line or fake another entry.
TEST_F(PrefsCommandTest, ListEscapesKeysAndTexts) {
  ASSERT_EQ(run({"set", "note", "text", "one\nfake\tint\t5\\ \x01"}), 0);
  ASSERT_EQ(run({"set", "back\\slash", "int", "3"}), 0);
  ASSERT_EQ(run({"list"}), 0);
  // With the C++ escaping taken off, the key reads back\\slash, and the text's newline, tabs and
  // 0x01 byte read \n, \t and \x01. Backslashes are doubled so that a stored backslash followed by
  // n cannot be taken for an escaped newline.
  EXPECT_EQ(out.str(), "back\\\\slash\tint\t3\nnote\ttext\tone\\nfake\\tint\\t5\\\\ \\x01\n");
}

TEST_F(PrefsCommandTest, ListAsJsonGivesEveryEntryWithItsType) {
  {
    // The inner block closes this store before the command runs; while it is open, the command is
    // refused as in use.
    auto store = PrefsStore::openFile(file).store;
    ASSERT_TRUE(store);
    store->setInt("coins", -5);
    store->setFloat("volume", 0.5f);
    // JSON has no number for NaN, so the listing is expected to give the string "nan" under the
    // type float.
    store->setFloat("broken", NAN);
    store->setString("note", "a\nb");
    store->setIntArray("levels", std::vector<int>{1, 2});
    store->setStringArray("names", std::vector<std::string>{"x", "y z"});
  }
  ASSERT_EQ(run({"list"}, {.json = true}), 0) << err.str();
  const auto doc = nlohmann::json::parse(out.str());
  const auto expected = nlohmann::json::parse(R"([
    {"key": "broken", "type": "float", "value": "nan"},
    {"key": "coins", "type": "int", "value": -5},
    {"key": "levels", "type": "int[]", "value": [1, 2]},
    {"key": "names", "type": "text[]", "value": ["x", "y z"]},
    {"key": "note", "type": "text", "value": "a\nb"},
    {"key": "volume", "type": "float", "value": 0.5}])");
  // Comparing parsed documents ignores spacing and the order of keys within an object, but the
  // array must still be in key order. 0.5 is exact in binary, so going from float to JSON and back
  // loses nothing.
  EXPECT_EQ(doc, expected);
  // The JSON option goes with list here; with get it is refused as a bad argument, even though the
  // key exists.
  EXPECT_EQ(run({"get", "coins"}, {.json = true}), 2);
}

// Another game or command holding the store: nothing is read or changed, and the line
// names the store.
TEST_F(PrefsCommandTest, AStoreInUseIsRefusedAndLeftAsItWas) {
  auto holder = PrefsStore::openFile(file).store;
  ASSERT_TRUE(holder);
  holder->setInt("totalcoins", 7);
  // The read-only list is refused just like the two commands that write.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"set", "totalcoins", "int", "9"}, {"reset"}, {"list"}}) {
    EXPECT_EQ(run(words), 1);
    EXPECT_NE(err.str().find(std::string("'") + file.string() + "'"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("in use by another play of the game"), std::string::npos) << err.str();
    EXPECT_EQ(lines(err.str()), 1) << err.str();
  }
  // Releases the store so that get can open it. The 7 it prints is the holder's own value,
  // untouched by the refused set and reset.
  holder.reset();
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "7\n");
}

// The file refuses the write (another program holds SQLite's write lock): the command
// says so, fails, and the change does not slip in later.
TEST_F(PrefsCommandTest, ARefusedWriteIsAFailureAndChangesNothing) {
  ASSERT_EQ(run({"set", "totalcoins", "int", "7"}), 0);
  auto locker = std::make_unique<test::WriteLockHolder>(VELMORA_SQLITE_LOCKER, file);
  // Without the lock in place the writes below would succeed, and the test would not be exercising
  // a refusal.
  ASSERT_TRUE(locker->held());
  EXPECT_EQ(run({"set", "totalcoins", "int", "9"}), 1);
  EXPECT_NE(err.str().find("did not take the change (database is locked); nothing was changed"), std::string::npos)
      << err.str();
  EXPECT_EQ(run({"delete", "totalcoins"}), 1);
  EXPECT_EQ(run({"reset"}), 1);
  // Frees the lock before the read, which also gives a write left pending its chance to show up:
  // anything but 7 would mean one had.
  locker.reset();
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "7\n");
}

TEST_F(PrefsCommandTest, AStoreThatCannotBeWrittenIsRefused) {
  ASSERT_EQ(run({"set", "totalcoins", "int", "7"}), 0);
  ::chmod(file.c_str(), 0444);
  EXPECT_EQ(run({"set", "totalcoins", "int", "9"}), 1);
  EXPECT_NE(err.str().find("it is read-only"), std::string::npos) << err.str();
  ::chmod(file.c_str(), 0644);
  EXPECT_EQ(run({"get", "totalcoins"}), 0);
  EXPECT_EQ(out.str(), "7\n");

  // Paths that exist but cannot be a store. They go to runPrefsCommand directly, with streams of
  // their own, because run() is tied to the fixture's file.
  const struct {
    std::filesystem::path store;
    const char* message;
  } places[] = {{"/dev/null", "it is not a regular file"}, {dir.path(), "it is a folder"}};
  for (const auto& p : places) {
    std::ostringstream o, e;
    EXPECT_EQ(runPrefsCommand(p.store, {"set", "k", "int", "1"}, o, e), 1);
    EXPECT_NE(e.str().find(p.message), std::string::npos) << e.str();
    EXPECT_NE(e.str().find(std::string("'") + p.store.string() + "'"), std::string::npos) << e.str();
  }
}

}  // namespace
}  // namespace velmora::cli
