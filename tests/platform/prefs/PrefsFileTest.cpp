/*
 * Runs the file-backed preference store against real files in a temporary folder. The usual path
 * is to write through one store, close it, and open the file again to see what reached the disk;
 * the close matters because a second opening is refused while the first store lives. A plain
 * SQLite connection plays the outside program that inspects the file, alters it or holds its write
 * lock. Forked children that die by SIGKILL show what survives when no destructor gets to run.
 */
#include "platform/prefs/PrefsStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using FileBytes = std::vector<char>;

// Reads in binary mode, so the result can be compared byte for byte. A file that cannot be opened
// reads as empty.
FileBytes readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return FileBytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const FileBytes& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// For openings that must succeed without any message. Tests that expect a message or a null store
// call PrefsStore::openFile directly.
std::unique_ptr<PrefsStore> open(const fs::path& file) {
  auto opened = PrefsStore::openFile(file);
  EXPECT_EQ(opened.message, "");
  EXPECT_NE(opened.store, nullptr);
  return std::move(opened.store);
}

// Lists the damaged databases that were moved away, leaving out their -wal and -shm companions so
// that the count is one per damaged database. Directory order is unspecified, hence the sort.
std::vector<fs::path> setAsideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A plain SQLite connection beside the store, as another program would have.
struct RawDb {
  // sqlite3_open creates a database where none exists, which the case with another program's
  // database relies on.
  explicit RawDb(const fs::path& p) { EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db); }
  void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  // Gives the first column of the first row, or -1 when the query yields no row.
  int queryInt(const char* sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
    int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
  }
  sqlite3* db = nullptr;
};

TEST(PrefsFile, EveryTypeSurvivesReopening) {
  TempDir dir;
  const fs::path file = dir / "nested" / "folder" / "prefs.db";  // folders are created
  // The explicit length keeps the zero byte and the 'b'; built from the bare literal, the string
  // would end after 'a'.
  const std::string nulText("a\0b", 3);
  {
    auto s = open(file);
    s->setInt("totalcoins", INT_MAX);
    s->setInt("totalKeys", -3);
    s->setFloat("volume", 0.1f);
    s->setFloat("negZero", -0.0f);
    s->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s->setFloat("inf", std::numeric_limits<float>::infinity());
    s->setString("char2data", "true");
    s->setString("empty", "");
    s->setString("nul", nulText);
    s->setString("\xC3\xA9l\xC3\xA8ve", "\xE2\x9C\x93");
    s->setIntArray("objCollectedCount", std::vector<int>{INT_MIN, 0, 18});
    s->setIntArray("noInts", {});
    s->setStringArray("pricesArrayKey", std::vector<std::string>{"1", "", nulText});
    s->setString("gone", "x");
    s->deleteKey("gone");
  }
  auto s = open(file);
  // Fourteen keys were set and one was deleted. The empty string and the empty array count as
  // entries.
  EXPECT_EQ(s->size(), 13u);
  EXPECT_EQ(s->getInt("totalcoins"), INT_MAX);
  EXPECT_EQ(s->getInt("totalKeys"), -3);
  EXPECT_EQ(s->getFloat("volume"), 0.1f);
  // -0.0f compares equal to 0.0f, so only the sign bit shows that it survived. The default is
  // positive, so a missing key would fail here too.
  EXPECT_TRUE(std::signbit(s->getFloat("negZero", 1.0f)));
  EXPECT_TRUE(std::isnan(s->getFloat("nan")));
  EXPECT_EQ(s->getFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(s->getString("char2data"), "true");
  EXPECT_TRUE(s->hasKey("empty"));
  // The default differs from the stored value, which tells a stored empty string from a missing
  // key.
  EXPECT_EQ(s->getString("empty", "dflt"), "");
  EXPECT_EQ(s->getString("nul"), nulText);
  EXPECT_EQ(s->getString("\xC3\xA9l\xC3\xA8ve"), "\xE2\x9C\x93");
  EXPECT_EQ(s->getIntArray("objCollectedCount"), (std::vector<int>{INT_MIN, 0, 18}));
  EXPECT_TRUE(s->hasKey("noInts"));
  EXPECT_EQ(s->getStringArray("pricesArrayKey"), (std::vector<std::string>{"1", "", nulText}));
  EXPECT_FALSE(s->hasKey("gone"));

  s->deleteAll();
  s.reset();
  EXPECT_EQ(open(file)->size(), 0u);
}

TEST(PrefsFile, FileCarriesItsFormatNumber) {
  TempDir dir;
  // The store is a temporary that closes at the end of this statement, before the raw connection
  // opens the file.
  open(dir / "prefs.db")->setInt("k", 1);
  RawDb raw(dir / "prefs.db");
  EXPECT_EQ(raw.queryInt("PRAGMA user_version"), 1);
  EXPECT_EQ(raw.queryInt("PRAGMA application_id"), 0x564C4D50);
}

// The child writes as fast as it can and tells the parent of each write the store has
// acknowledged; the parent kills it mid-loop and every acknowledged write must be there.
TEST(PrefsFile, KilledWriterLosesNoAcknowledgedWrite) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    auto opened = PrefsStore::openFile(file);
    // The child leaves through _exit, which skips the destructors and exit handlers it inherited
    // from the parent, the TempDir's among them.
    if (!opened.store) _exit(2);
    for (int i = 1; i <= 2'000'000; ++i) {
      opened.store->setInt("counter", i);
      opened.store->setInt(std::string("n") + std::to_string(i), i);
      // The number is sent after both setters have returned, so receiving i means that "counter"
      // and "n" followed by i were both acknowledged.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
  }
  // While the parent held its own copy of the write end, the draining loop after the kill would
  // never see the end of the pipe.
  close(fds[1]);
  int last = 0;
  int got = 0;
  while (last < 3000 && read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
  // Reports sent before the kill may still sit in the pipe. The loop below reads them until the
  // pipe ends, so that last is the highest number the child reported.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  while (read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child that failed to open the store, failed to write to the pipe or finished its loop exits
  // by itself, and then nothing was tested.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before the kill";
  ASSERT_GE(last, 3000);

  auto s = open(file);
  // The counter may be ahead of the reports: killed between setInt and write, the child leaves
  // 3101 in the file while last is 3100.
  EXPECT_GE(s->getInt("counter"), last);
  int missing = 0;
  for (int i = 1; i <= last; ++i)
    if (s->getInt("n" + std::to_string(i), -1) != i) ++missing;
  EXPECT_EQ(missing, 0) << "of " << last << " acknowledged writes";
}

// One way to spoil the file. The maker has to close whatever it opened, because the test insists
// that no log lies beside the file before the store opens it.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;  // leaves a bad file at the path
  const char* reason;                         // part of the message
};

std::vector<DamageCase> damageCases() {
  return {
      {"random bytes",
       [](const fs::path& p) {
         // The fixed seed produces the same bytes on every run.
         std::mt19937 rng(7);
         FileBytes b(4096);
         for (char& c : b) c = static_cast<char>(rng());
         writeBytes(p, b);
       },
       "not an SQLite database"},
      {"a short text file",
       [](const fs::path& p) {
         writeBytes(p, FileBytes{'h', 'i', '\n'});
       },
       "not an SQLite database"},
      {"another program's SQLite database",
       [](const fs::path& p) {
         RawDb raw(p);
         raw.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
       },
       "some other kind"},
      {"a store whose table pages are garbage",
       [](const fs::path& p) {
         {
           auto s = PrefsStore::openFile(p).store;
           for (int i = 0; i < 200; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
         }
         FileBytes b = readBytes(p);
         // The 200 values alone hold 20000 bytes of text, so there is plenty of file behind the
         // first 4096 bytes to spoil.
         ASSERT_GT(b.size(), 8192u);
         // The first 4096 bytes stay intact, SQLite header included, so the file still passes for
         // a database and the damage shows up further in. The filler starts with byte 7 at offset
         // 4096 (126983 modulo 256) and repeats every 256 bytes.
         for (size_t i = 4096; i < b.size(); ++i) b[i] = static_cast<char>(i * 31 + 7);
         writeBytes(p, b);
       },
       "corrupt"},
      {"a store from a newer version",
       [](const fs::path& p) {
         PrefsStore::openFile(p).store->setInt("k", 1);
         RawDb raw(p);
         // Leaving write-ahead logging first puts the changed version number straight into the
         // main file, with no log needed to read it.
         raw.exec("PRAGMA journal_mode = DELETE; PRAGMA user_version = 9");
       },
       "newer version"},
  };
}

TEST(PrefsFile, InvalidFileIsSetAsideWithItsBytesAndAFreshStoreStarts) {
  for (const DamageCase& c : damageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    c.make(file);
    ASSERT_FALSE(fs::exists(dir / "prefs.db-wal"));
    // Taken before the store opens the file, since the copy set aside has to match these bytes
    // exactly.
    const FileBytes original = readBytes(file);

    auto opened = PrefsStore::openFile(file);
    ASSERT_NE(opened.store, nullptr) << opened.message;
    EXPECT_EQ(opened.store->size(), 0u);
    const std::vector<fs::path> aside = setAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    // The message has to name both the path that was asked for and the place where the old file
    // went, besides the reason.
    EXPECT_NE(opened.message.find(std::string("'") + file.string() + "'"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("'" + aside[0].string() + "'"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(c.reason), std::string::npos) << opened.message;

    opened.store->setInt("totalcoins", 10);
    opened.store.reset();
    EXPECT_EQ(open(file)->getInt("totalcoins"), 10);
  }
}

TEST(PrefsFile, SettingAsideNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  writeBytes(file, FileBytes{'o', 'n', 'e'});
  EXPECT_NE(PrefsStore::openFile(file).message, "");
  // Overwrites the fresh store that the first opening left at this path. That store closed at the
  // end of its statement, so the next opening is not refused as a second one.
  writeBytes(file, FileBytes{'t', 'w', 'o'});  // within the same second, so the same time stamp
  EXPECT_NE(PrefsStore::openFile(file).message, "");
  const std::vector<fs::path> aside = setAsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<FileBytes> kept = {readBytes(aside[0]), readBytes(aside[1])};
  // The contents are sorted because the order of the file names need not be the order in which the
  // copies were made.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<FileBytes>{{'o', 'n', 'e'}, {'t', 'w', 'o'}}));
}

// A log left beside a damaged file belongs to it: it goes along, or SQLite would replay
// it into the fresh store.
TEST(PrefsFile, LogBesideADamagedFileGoesWithIt) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  writeBytes(file, FileBytes(2048, 'x'));
  const FileBytes log(4096, 'w');
  writeBytes(dir / "prefs.db-wal", log);
  auto opened = PrefsStore::openFile(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  const std::vector<fs::path> aside = setAsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  fs::path asideLog = aside[0];
  // SQLite finds a log by the database's name with "-wal" added, so the moved log has to follow
  // the new name of its database.
  asideLog += "-wal";
  EXPECT_EQ(readBytes(asideLog), log);
  opened.store->setInt("k", 1);
  opened.store.reset();
  EXPECT_EQ(open(file)->getInt("k"), 1);
}

TEST(PrefsFile, StoreThatCannotBeCreatedIsAnError) {
  TempDir dir;
  writeBytes(dir / "plain", FileBytes{'x'});
  // The first path needs a folder where a plain file stands, and the second is itself a folder.
  // Neither may be set aside to make room: the result is a null store and a message naming the
  // path.
  const std::vector<fs::path> places = {dir / "plain" / "prefs.db", dir.path()};
  for (const fs::path& file : places) {
    SCOPED_TRACE(file.string());
    auto opened = PrefsStore::openFile(file);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.message.find(std::string("'") + file.string() + "'"), std::string::npos) << opened.message;
  }
  EXPECT_EQ(readBytes(dir / "plain"), FileBytes{'x'});
}

TEST(PrefsFile, UnreadableEntriesAreReportedAndKept) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  open(file)->setInt("good", 5);
  {
    RawDb raw(file);
    // Three bytes do not make up a whole four-byte integer, and 1099511627776 is 2 to the power
    // 40, far beyond 32 bits. Both rows are valid to SQLite and fail only when the store reads
    // them.
    raw.exec("INSERT INTO prefs VALUES('cut', 'int[]', x'010203'), ('huge', 'int', 1099511627776)");
  }
  {
    auto opened = PrefsStore::openFile(file);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_NE(opened.message.find("'cut', 'huge'"), std::string::npos) << opened.message;
    EXPECT_EQ(opened.store->getInt("good"), 5);
    EXPECT_FALSE(opened.store->hasKey("cut"));
    EXPECT_EQ(opened.store->getInt("huge", -1), -1);
  }
  {
    RawDb raw(file);
    // One good row and two unreadable ones: opening and closing the store has neither dropped nor
    // rewritten them.
    EXPECT_EQ(raw.queryInt("SELECT count(*) FROM prefs"), 3);
  }
  {
    auto s = PrefsStore::openFile(file).store;
    // Setting an unreadable key replaces its row, and deleting one removes it. The opening after
    // this block goes through open(), which expects no message, so it also proves that no
    // unreadable entry is left.
    s->setIntArray("cut", std::vector<int>{1});
    s->deleteKey("huge");
  }
  EXPECT_EQ(open(file)->getIntArray("cut"), std::vector<int>{1});
}

// Another connection holding the write lock makes the store's writes fail; the game
// keeps its values, hears of it once, and the file catches up when the lock goes.
TEST(PrefsFile, RefusedWritesAreCaughtUpLater) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto s = open(file);
  s->setInt("keep", 1);
  s->setInt("doomed", 1);
  std::vector<std::string> diagnostics;
  s->setDiagnostics([&](std::string_view line) { diagnostics.emplace_back(line); });
  {
    RawDb locker(file);
    locker.exec("BEGIN EXCLUSIVE");
    s->setInt("totalcoins", 300);
    s->setString("char2data", "true");
    s->deleteKey("doomed");
    // Reads are served from memory, so the new value is visible at once although the file has
    // refused it. inSync() is what reveals the gap.
    EXPECT_FALSE(s->inSync());
    EXPECT_EQ(s->getInt("totalcoins"), 300);
    EXPECT_FALSE(s->save());
    // Three refused changes and a failed save add up to a single line.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(file.string()), std::string::npos) << diagnostics[0];
    locker.exec("ROLLBACK");
  }
  s->setInt("bestDist", 42);
  EXPECT_TRUE(s->save());
  EXPECT_TRUE(s->inSync());
  // One more line has arrived since the lock went, so refusal and recovery together cost two
  // lines, however many writes were refused.
  EXPECT_EQ(diagnostics.size(), 2u);
  s.reset();

  auto again = open(file);
  EXPECT_EQ(again->getInt("keep"), 1);
  EXPECT_EQ(again->getInt("totalcoins"), 300);
  EXPECT_EQ(again->getString("char2data"), "true");
  EXPECT_EQ(again->getInt("bestDist"), 42);
  EXPECT_FALSE(again->hasKey("doomed"));
}

TEST(PrefsFile, RefusedDeleteAllIsCaughtUpLater) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto s = open(file);
  s->setInt("old", 1);
  {
    RawDb locker(file);
    locker.exec("BEGIN EXCLUSIVE");
    // The order has to survive the catch-up. Replaying only the new key would bring "old" back on
    // reopening, and clearing after writing would lose "new".
    s->deleteAll();
    s->setInt("new", 2);
    locker.exec("ROLLBACK");
  }
  EXPECT_TRUE(s->save());
  s.reset();
  auto again = open(file);
  EXPECT_FALSE(again->hasKey("old"));
  EXPECT_EQ(again->getInt("new"), 2);
}

// After save() the main file alone, without its log, holds every entry.
TEST(PrefsFile, SaveFoldsTheLogIntoTheFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto s = open(file);
  for (int i = 0; i < 600; ++i) {
    std::string key = "k";
    key += std::to_string(i);
    s->setInt(key, i);
  }
  ASSERT_TRUE(s->save());
  // The store is still open here, so its log may still exist. Copying the main file alone leaves
  // any entry that lives only in the log out of the count.
  fs::copy_file(file, dir / "copy.db");
  RawDb raw(dir / "copy.db");
  EXPECT_EQ(raw.queryInt("SELECT count(*) FROM prefs"), 600);
  EXPECT_EQ(raw.queryInt("SELECT value FROM prefs WHERE key = 'k599'"), 599);
}

// A long session without scene loads or saves: the store asks for checkpoints by
// itself, off the frame path, and the log is reused and cut back once one is done. When
// that happens is up to the background thread, so this waits for it, with a generous
// bound that only a hung checkpointer would reach.
TEST(PrefsFile, LogIsCheckpointedInTheBackground) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  const fs::path wal = dir / "prefs.db-wal";
  auto s = open(file);
  for (int i = 0; i < 2000; ++i) s->setInt("Distanceata", i);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool reused = false;
  // The loop above ended on 1999, so the first pass below writes 2001, a value not stored before.
  int value = 2000;
  // SQLite goes back to the start of its log only when a write follows a completed checkpoint, so
  // each pass writes first and then looks at the size. The log counts as cut back at 1 MiB,
  // 1048576 bytes, or less.
  while (!reused && std::chrono::steady_clock::now() < limit) {
    s->setInt("Distanceata", ++value);  // a changed value, or SQLite writes nothing
    reused = fs::file_size(wal) <= 1024 * 1024;
    if (!reused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(reused) << "log is " << fs::file_size(wal) << " bytes";
  // The size loop needs the store open, while the log's removal can be checked only after the
  // close.
  s.reset();
  EXPECT_FALSE(fs::exists(wal));  // a closed store is a single file
  EXPECT_EQ(open(file)->getInt("Distanceata"), value);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// One writer per store: a second opening, in this process or another, is refused until
// the first store closes, and the file is left as it was.
TEST(PrefsFile, AStoreIsHeldByOneOpenerAtATime) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto first = open(file);
  first->setInt("k", 1);
  auto second = PrefsStore::openFile(file);
  EXPECT_EQ(second.store, nullptr);
  EXPECT_EQ(second.message, "The preference store '" + file.string() +
                                "' cannot be opened: it is in use by another play of the game or a prefs command.");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child reports through its exit code: 0 if it got a store, 1 if it was refused. The parent
  // expects 1.
  if (pid == 0) _exit(PrefsStore::openFile(file).store ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "another process is refused too";
  first.reset();
  EXPECT_EQ(open(file)->getInt("k"), 1);
}

TEST(PrefsFile, FilesThatCannotHoldAStoreAreRefusedUntouched) {
  TempDir dir;
  const fs::path readOnly = dir / "readonly.db";
  open(readOnly)->setInt("k", 1);
  // The store had to be created while the file was writable; it is closed again by now, so the
  // bytes read next are its final state.
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const FileBytes before = readBytes(readOnly);
  const std::pair<fs::path, const char*> cases[] = {
      {readOnly, "it is read-only"}, {"/dev/null", "it is not a regular file"}, {dir.path(), "it is a folder"}};
  for (const auto& [file, why] : cases) {
    auto opened = PrefsStore::openFile(file);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.message, "The preference store '" + file.string() + "' cannot be opened: " + why + ".");
  }
  EXPECT_EQ(readBytes(readOnly), before);
  // A refused opening must not leave even an empty log beside the file.
  EXPECT_FALSE(fs::exists(dir / "readonly.db-wal"));
}

// A store whose file is removed or replaced while it is open writes into a file nobody
// will read again; the store can tell.
TEST(PrefsFile, AStoreKnowsWhenItsFileWasReplaced) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto s = open(file);
  EXPECT_TRUE(s->stillAtItsPath());
  fs::rename(file, dir / "moved.db");
  // First the path is empty, then a different file stands there. Both must be noticed, so finding
  // some file at the path is not enough. A store in memory has no file to lose and answers true.
  EXPECT_FALSE(s->stillAtItsPath());
  writeBytes(file, FileBytes{'x'});
  EXPECT_FALSE(s->stillAtItsPath());
  EXPECT_TRUE(PrefsStore::inMemory()->stillAtItsPath());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A batch's writes reach the file together: a process killed inside one leaves none of
// them, one killed after it all of them.
TEST(PrefsFile, ABatchReachesTheFileWholeOrNotAtAll) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // This store closes at once. The parent may not hold one while a child runs, or the child's
  // opening would be refused and it would exit with 2; the one opened at the end of a round closes
  // with the loop body.
  open(file)->setInt("coins", 1);
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "killed after the batch" : "killed inside the batch");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto s = PrefsStore::openFile(file).store;
      if (!s) _exit(2);
      {
        PrefsStore::Batch together(*s);
        s->setInt("coins", 100001);
        {
          // The inner batch ends before the kill in the first round, yet "paid" must be missing
          // afterwards. So the end of a nested batch must not commit anything; that is left to the
          // outermost one.
          PrefsStore::Batch nested(*s);
          s->setString("paid", "order-1");
        }
        s->deleteKey("gone");
        // SIGKILL runs no destructors, so the outer batch never ends and its writes must not show
        // up in the file.
        if (!finish) raise(SIGKILL);
      }
      // The batch has ended but the store has not been closed, so the end of the batch alone must
      // have brought the writes to the file.
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    auto s = open(file);
    // The first round leaves coins at 1 and no "paid"; the second leaves 100001 and "paid"
    // present.
    EXPECT_EQ(s->getInt("coins"), finish ? 100001 : 1);
    EXPECT_EQ(s->hasKey("paid"), finish);
    // Gives the second round's batch an existing key to delete; in the first round there was none.
    s->setString("gone", "x");
  }
}

// The file refusing a batch (another program holds its write lock) keeps every write of
// it in memory and catches them up later, as single writes are.
TEST(PrefsFile, ARefusedBatchIsCaughtUpLater) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto s = open(file);
  {
    RawDb locker(file);
    locker.exec("BEGIN EXCLUSIVE");
    {
      // The batch ends while the lock is still held, so its commit is refused as a whole and the
      // values live on in memory alone.
      PrefsStore::Batch together(*s);
      s->setInt("coins", 5);
      s->setString("paid", "order-1");
    }
    EXPECT_FALSE(s->inSync());
    locker.exec("ROLLBACK");
  }
  // An ordinary write after the lock has gone; it has to arrive together with the batch that was
  // held back.
  s->setInt("later", 1);
  EXPECT_TRUE(s->save());
  s.reset();
  auto again = open(file);
  EXPECT_EQ(again->getInt("coins"), 5);
  EXPECT_EQ(again->getString("paid"), "order-1");
  EXPECT_EQ(again->getInt("later"), 1);
}

}  // namespace
}  // namespace velmora
