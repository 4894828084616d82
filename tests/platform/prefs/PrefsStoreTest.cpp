/*
 * Runs a typed key-value store through a table of write sequences and expected reads, once for
 * each way of backing it, so memory, file and reopened file have to agree. Each row starts from a
 * new PrefsBackend: its writes go through writer(), then reader() supplies the store to read.
 * Finish with writer() before calling reader(), because reader() may destroy the store that
 * writer() handed out. The other tests pin down key order, observer messages, heap use of
 * per-frame reads and rewrites, and keys that are reserved but not yet written.
 */
#include "platform/prefs/PrefsStore.h"

#include "support/AllocationCounter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace velmora {
namespace {

using test::TempDir;

// The same rules hold for a store in memory, one backed by a file, and the same file
// opened again after the writes.
enum class Backend { Memory, File, Reopened };

class PrefsBackend {
 public:
  // Reopened starts exactly like File; the two differ only in what reader() does.
  explicit PrefsBackend(Backend backend) : backend_(backend) {
    if (backend == Backend::Memory)
      store_ = PrefsStore::inMemory();
    else
      store_ = openOrFail();
  }

  PrefsStore& writer() { return *store_; }

  // The store to read back from: for Reopened, the file opened afresh.
  const PrefsStore& reader() {
    // For Reopened each call opens the file again, so a reference taken earlier from writer() or
    // reader() dangles afterwards. Call it once and keep the result.
    if (backend_ == Backend::Reopened) {
      // The old store must be gone before the new one opens. Assigning directly would open the
      // second store while the first still held the file, and the read would no longer prove that
      // the data had reached it.
      store_.reset();
      store_ = openOrFail();
    }
    return *store_;
  }

 private:
  // A message with a store only records a failure and goes on. Without a store it throws, because
  // ASSERT macros need a function returning void and the constructor has nothing to work with.
  std::unique_ptr<PrefsStore> openOrFail() {
    auto opened = PrefsStore::openFile(dir_ / "prefs.db");
    EXPECT_EQ(opened.message, "");
    if (!opened.store) throw std::runtime_error("no store: " + opened.message);
    return std::move(opened.store);
  }

  Backend backend_;
  // Declared before store_, so it is destroyed after it: the store closes its file first, then the
  // folder is removed.
  TempDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

// What each getter gives for the key, once with a given default (7, 2.5, "dflt") and
// once with the built-in one (0, 0, "").
struct Reads {
  // The only field that tells an empty array from a missing entry, since the array getters take no
  // default and give an empty list for both.
  bool has;
  int asInt;
  int asIntNoDefault;
  float asFloat;
  std::string asText;
  std::string asTextNoDefault;
  std::vector<int> asInts;
  std::vector<std::string> asTexts;
};

// One row: writes runs on an empty store, then every getter is asked for key. The key need not be
// one that was written, which is how the case-sensitivity row asks for totalCoins after writing
// totalcoins.
struct ModelCase {
  const char* name;
  std::function<void(PrefsStore&)> writes;
  std::string key;
  Reads expect;
};

// The given defaults 7, 2.5 and "dflt" differ from the built-in ones, so a getter that ignores its
// default argument is caught.
const Reads kMissing = {false, 7, 0, 2.5f, "dflt", "", {}, {}};

// Takes the base by value, so kMissing stays unchanged, and marks the entry as present. A row
// names only the fields its type affects; the rest keep the defaults, which makes the table demand
// that no getter converts between types. For the int 3 the result is has = true, both int reads 3,
// the float read still 2.5 and the text read still "dflt".
Reads with(Reads r, std::function<void(Reads&)> change) {
  r.has = true;
  change(r);
  return r;
}

std::vector<ModelCase> modelCases() {
  using S = PrefsStore;
  return {
      {"missing entry gives the defaults", [](S&) {}, "nothing", kMissing},
      {"int", [](S& s) { s.setInt("totalKeys", 3); }, "totalKeys",
       with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = 3; })},
      {"int extremes", [](S& s) { s.setInt("lo", INT_MIN); }, "lo",
       with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = INT_MIN; })},
      {"float", [](S& s) { s.setFloat("volume", 0.75f); }, "volume",
       with(kMissing, [](Reads& r) { r.asFloat = 0.75f; })},
      {"text", [](S& s) { s.setString("char2data", "true"); }, "char2data",
       with(kMissing, [](Reads& r) { r.asText = r.asTextNoDefault = "true"; })},
      {"empty text is an entry", [](S& s) { s.setString("empty", ""); }, "empty",
       with(kMissing, [](Reads& r) { r.asText = r.asTextNoDefault = ""; })},
      {"text \"0\" reads as the int default", [](S& s) { s.setString("totalcoins", "0"); }, "totalcoins",
       with(kMissing, [](Reads& r) { r.asText = r.asTextNoDefault = "0"; })},
      {"int written over text \"0\" replaces value and type",
       [](S& s) {
         // After the second write the text read must be "dflt" again, neither the old "0" nor
         // "1520" made from the int.
         s.setString("bestDist", "0");
         s.setInt("bestDist", 1520);
       },
       "bestDist", with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = 1520; })},
      {"text written over int",
       [](S& s) {
         s.setInt("rated", 1);
         s.setString("rated", "false");
       },
       "rated", with(kMissing, [](Reads& r) { r.asText = r.asTextNoDefault = "false"; })},
      {"float written over int is not an int",
       [](S& s) {
         // The same number on purpose: getInt must give 7, not 4, because the last write made the
         // entry a float.
         s.setInt("x", 4);
         s.setFloat("x", 4.0f);
       },
       "x", with(kMissing, [](Reads& r) { r.asFloat = 4.0f; })},
      {"keys are case-sensitive: totalCoins is not totalcoins", [](S& s) { s.setInt("totalcoins", 500); }, "totalCoins",
       kMissing},
      {"keys are case-sensitive: totalcoins",
       [](S& s) {
         // If keys were folded to one case the second write would replace the first and the read
         // would give 1 instead of 500.
         s.setInt("totalcoins", 500);
         s.setInt("totalCoins", 1);
       },
       "totalcoins", with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = 500; })},
      {"deleted entry is missing",
       [](S& s) {
         s.setString("PGSSignedIn", "player");
         s.deleteKey("PGSSignedIn");
       },
       "PGSSignedIn", kMissing},
      {"deleting a missing key changes nothing", [](S& s) { s.deleteKey("ADSFirstCall"); }, "ADSFirstCall", kMissing},
      {"deleteAll empties the store",
       [](S& s) {
         s.setInt("a", 1);
         s.setIntArray("b", std::vector<int>{1});
         s.deleteAll();
       },
       "a", kMissing},
      {"written again after delete",
       [](S& s) {
         s.setInt("k", 1);
         s.deleteKey("k");
         s.setInt("k", 2);
       },
       "k", with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = 2; })},
      {"int array, read as int gives the default",
       [](S& s) {
         // Neither the length 3 nor the first element leaks into the int read, which stays at 7.
         s.setIntArray("objCollectedCount", std::vector<int>{0, 5, -1});
       },
       "objCollectedCount",
       with(kMissing,
            [](Reads& r) {
              r.asInts = {0, 5, -1};
            })},
      {"empty int array is an entry", [](S& s) { s.setIntArray("objCollectedCount", {}); }, "objCollectedCount",
       with(kMissing, [](Reads&) {})},
      {"text array",
       [](S& s) {
         s.setStringArray("pricesArrayKey", std::vector<std::string>{"1", "2", "3"});
       },
       "pricesArrayKey",
       with(kMissing,
            [](Reads& r) {
              r.asTexts = {"1", "2", "3"};
            })},
      {"int written over an array",
       [](S& s) {
         s.setStringArray("k", std::vector<std::string>{"a"});
         s.setInt("k", 9);
       },
       "k", with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = 9; })},
      {"array written over text",
       [](S& s) {
         // The old text resembles a list, yet the array read must come from the second write and
         // the text read must fall back to its default.
         s.setString("k", "1,2");
         s.setIntArray("k", std::vector<int>{1, 2});
       },
       "k",
       with(kMissing,
            [](Reads& r) {
              r.asInts = {1, 2};
            })},
      {"a key that looks like SQL is just a key", [](S& s) { s.setInt("x'); DELETE FROM prefs; --", 1); },
       "x'); DELETE FROM prefs; --", with(kMissing, [](Reads& r) { r.asInt = r.asIntNoDefault = 1; })},
  };
}

class PrefsDataModel : public ::testing::TestWithParam<Backend> {};

// Every row gets its own backend, so entries left by one row cannot satisfy the next. The checks
// are EXPECTs, so one wrong getter does not hide the others, and the trace names the row.
TEST_P(PrefsDataModel, EveryOperationBehavesAsTheGameExpects) {
  for (const ModelCase& c : modelCases()) {
    SCOPED_TRACE(c.name);
    PrefsBackend backend(GetParam());
    c.writes(backend.writer());
    // For Reopened this closes the store the writes went to, so nothing may be written through the
    // earlier reference from here on.
    const PrefsStore& s = backend.reader();
    const Reads& e = c.expect;
    EXPECT_EQ(s.hasKey(c.key), e.has);
    EXPECT_EQ(s.getInt(c.key, 7), e.asInt);
    EXPECT_EQ(s.getInt(c.key), e.asIntNoDefault);
    EXPECT_EQ(s.getFloat(c.key, 2.5f), e.asFloat);
    EXPECT_EQ(s.getString(c.key, "dflt"), e.asText);
    EXPECT_EQ(s.getString(c.key), e.asTextNoDefault);
    EXPECT_EQ(s.getIntArray(c.key), e.asInts);
    EXPECT_EQ(s.getStringArray(c.key), e.asTexts);
    // Whatever getString gives without a default must also compare equal, and this is asked of
    // missing and non-text entries too.
    EXPECT_EQ(s.stringEquals(c.key, e.asTextNoDefault), true);
  }
}

// Written out of order to show that the listing sorts. The order is by character code, not by
// alphabet: "Keys" precedes "f" because capitals come before small letters. A deleted key leaves
// no row, and text is quoted inside an array but not on its own.
TEST_P(PrefsDataModel, EntriesListEverythingInKeyOrder) {
  PrefsBackend backend(GetParam());
  PrefsStore& w = backend.writer();
  w.setString("noadsdata", "false");
  w.setInt("Keys", 3);
  w.setFloat("f", -1.5f);
  w.setIntArray("objCollectedCount", std::vector<int>{1, 2});
  w.setStringArray("pricesArrayKey", std::vector<std::string>{"1"});
  w.setInt("gone", 1);
  w.deleteKey("gone");
  std::vector<std::string> rows;
  for (const PrefEntry& e : backend.reader().entries())
    rows.push_back(e.key + " " + std::string(e.typeName()) + " " + e.valueText());
  EXPECT_EQ(rows, (std::vector<std::string>{"Keys int 3", "f float -1.5", "noadsdata text false",
                                            "objCollectedCount int[] [1, 2]", "pricesArrayKey text[] [\"1\"]"}));
}

// The lambda gives each instance a readable suffix; googletest requires these names to be unique
// and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsDataModel, ::testing::Values(Backend::Memory, Backend::File, Backend::Reopened),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           switch (info.param) {
                             case Backend::Memory:
                               return "Memory";
                             case Backend::File:
                               return "File";
                             case Backend::Reopened:
                               return "Reopened";
                           }
                           return "Unknown";
                         });

TEST(PrefsStore, TextFlagsCompareWithoutBeingCreated) {
  auto s = PrefsStore::inMemory();
  // A never-created flag is neither unlocked nor locked.
  EXPECT_FALSE(s->stringEquals("char7data", "true"));
  EXPECT_FALSE(s->stringEquals("char7data", "false"));
  EXPECT_FALSE(s->hasKey("char7data"));
  s->setString("char2data", "true");
  EXPECT_TRUE(s->stringEquals("char2data", "true"));
  // The comparison is exact: neither letter case nor a trailing space is forgiven.
  EXPECT_FALSE(s->stringEquals("char2data", "True"));
  EXPECT_FALSE(s->stringEquals("char2data", "true "));
  s->setInt("noads", 1);
  EXPECT_FALSE(s->stringEquals("noads", "1"));  // an int is not the text "1"
  EXPECT_EQ(s->findString("char2data"), std::optional<std::string_view>("true"));
  // findString gives an empty optional for an entry of another type, just as it would have to for
  // no text at all.
  EXPECT_EQ(s->findString("noads"), std::nullopt);
}

// Each change becomes one line of verb, key, type and value, so one comparison checks the content
// and the order of all notifications.
TEST(PrefsStore, ObserverSeesEveryWriteAndDelete) {
  auto s = PrefsStore::inMemory();
  std::vector<std::string> seen;
  s->setObserver([&](const PrefChange& c) {
    std::string line = std::string(c.deleted ? "delete " : "set ") + std::string(c.key) + " " +
                       (c.typeName.empty() ? "-" : std::string(c.typeName));
    // Deleting a key that does not exist is still reported, but with no type and no value, which
    // gives "delete ADSFirstCall -".
    if (c.value) line += " " + prefValueToText(*c.value);
    seen.push_back(line);
  });
  s->setString("totalcoins", "0");
  // Overwriting text with an int is reported as a single set with the new type, with no delete for
  // the old value.
  s->setInt("totalcoins", 120);
  s->setFloat("volume", 0.5f);
  s->setIntArray("objCollectedCount", std::vector<int>{4, 2});
  s->setStringArray("pricesArrayKey", std::vector<std::string>{"1", "2"});
  s->deleteKey("totalcoins");
  s->deleteKey("ADSFirstCall");
  // Reports one delete per remaining entry, in key order and with the value it held. totalcoins is
  // not among them, as it was deleted before.
  s->deleteAll();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "set totalcoins text 0",
                      "set totalcoins int 120",
                      "set volume float 0.5",
                      "set objCollectedCount int[] [4, 2]",
                      "set pricesArrayKey text[] [\"1\", \"2\"]",
                      "delete totalcoins int 120",
                      "delete ADSFirstCall -",
                      "delete objCollectedCount int[] [4, 2]",
                      "delete pricesArrayKey text[] [\"1\", \"2\"]",
                      "delete volume float 0.5",
                  }));
}

TEST(PrefsStore, ObserverSeesTheStoreAlreadyChanged) {
  auto s = PrefsStore::inMemory();
  // Both flags start at values the final checks reject, so the test also fails if the observer is
  // never called.
  int readInside = -1;
  bool hadInside = true;
  s->setObserver([&](const PrefChange& c) {
    if (c.deleted)
      hadInside = s->hasKey(c.key);
    else
      readInside = s->getInt(c.key);
  });
  s->setInt("totalKeys", 4);
  EXPECT_EQ(readInside, 4);
  s->deleteKey("totalKeys");
  EXPECT_FALSE(hadInside);
}

// The menu compares flags and the run reads and rewrites counters every frame.
TEST(PrefsStore, FrameReadsAndRewritesDoNotAllocate) {
  TempDir dir;
  auto memory = PrefsStore::inMemory();
  // Declared after dir, so the file is closed before the folder is removed.
  auto file = PrefsStore::openFile(dir / "prefs.db").store;
  ASSERT_NE(file, nullptr);
  for (PrefsStore* s : {memory.get(), file.get()}) {
    // The first writes may allocate. The loop then rewrites the same keys with values no longer
    // than these: three ints for three, and at most the five letters of "false".
    s->setInt("totalcoins", 1);
    s->setFloat("volume", 1.0f);
    s->setString("char2data", "false");
    s->setIntArray("objCollectedCount", std::vector<int>{1, 2, 3});
    // With an observer set, the cost of notifying is counted too.
    s->setObserver([](const PrefChange&) {});
    // Built outside the counted loop, because making the vector allocates.
    const std::vector<int> counts = {4, 5, 6};
    {
      testing::AllocationCounter probe;
      EXPECT_EQ(s->getIntArray("objCollectedCount").size(), 3u);  // a copy: the counter must see it
      ASSERT_GT(probe.count(), 0u);
    }
    testing::AllocationCounter allocations;
    int sum = 0;
    for (int i = 0; i < 100; ++i) {
      // The first round adds 1 + 0 + 1 here and 0 + 0 + 5 below, so sum starts at 7. Checking it
      // at the end gives the reads a visible use.
      sum += s->getInt("totalcoins") + s->getInt("missing") + static_cast<int>(s->getFloat("volume"));
      sum += s->stringEquals("char2data", "true") + s->hasKey("char7data") + s->findString("char2data")->size();
      s->setInt("totalcoins", i);
      s->setFloat("volume", 0.5f * i);
      s->setString("char2data", i % 2 ? "true" : "false");
      s->setIntArray("objCollectedCount", counts);
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_GT(sum, 0);
  }
}

// Room made for keys is not an entry: every read, the listing, the size and the file see
// nothing until the key is written, and the first write of an int then allocates nothing.
TEST(PrefsStoreReserveTest, AReservedKeyIsMissingUntilWrittenAndItsFirstIntWriteAllocatesNothing) {
  for (Backend backend : {Backend::Memory, Backend::File, Backend::Reopened}) {
    SCOPED_TRACE(static_cast<int>(backend));
    PrefsBackend b(backend);
    PrefsStore& s = b.writer();
    s.setInt("kept", 1);
    // The list holds a key that already has a value and names "Keys" twice; both must be accepted
    // without changing the entry count.
    const std::string_view keys[] = {"Keys", "bestDist", "kept", "Keys"};
    s.reserveKeys(keys);
    EXPECT_FALSE(s.hasKey("Keys"));
    EXPECT_EQ(s.getInt("Keys", 7), 7);
    EXPECT_EQ(s.find("bestDist"), nullptr);
    EXPECT_EQ(s.size(), 1u);
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_EQ(s.getInt("kept"), 1);  // a key already there keeps its value
    size_t allocations = 0;
    {
      testing::AllocationCounter counter;
      s.setInt("Keys", 3);
      // Taken inside the scope, so that only setInt is counted and not the work of the EXPECT.
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    s.setString("bestDist", "a text longer than a short string holds");
    const PrefsStore& r = b.reader();
    EXPECT_EQ(r.getInt("Keys"), 3);
    EXPECT_EQ(r.getString("bestDist"), "a text longer than a short string holds");
    // kept, Keys and bestDist: the repeated reservation of "Keys" did not make a second entry.
    EXPECT_EQ(r.size(), 3u);
  }
}

// A reserved key never written leaves the file as it was: opened again, it is not there.
TEST(PrefsStoreReserveTest, AReservedKeyNeverWrittenIsNotInTheFile) {
  PrefsBackend b(Backend::Reopened);
  PrefsStore& s = b.writer();
  const std::string_view keys[] = {"totalKeys"};
  s.reserveKeys(keys);
  s.setInt("other", 2);
  // Deleting a key that has only been reserved must not put it into the file either.
  s.deleteKey("totalKeys");
  const PrefsStore& r = b.reader();
  EXPECT_FALSE(r.hasKey("totalKeys"));
  EXPECT_EQ(r.size(), 1u);
}

}  // namespace
}  // namespace velmora
