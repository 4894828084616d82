#pragma once

#include "platform/prefs/PrefValue.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class StoreLock;
class WalCheckpointer;

// The SQLite file behind a PrefsStore: one table, prefs(key, type, value), where `type`
// is the type name ("int", ...) and `value` holds an int as INTEGER, a float as REAL
// (NULL for NaN, which SQLite cannot store as a REAL), a text as TEXT and an array as a
// BLOB in the encoding of PrefValue.h. The file is marked with an application id and its
// format number in `user_version`, so a later format can migrate it.
//
// Every write is one autocommit transaction through a reused prepared statement, with
// keys and values bound, never spliced into SQL. The journal is a write-ahead log with
// synchronous=NORMAL: a commit is a write() into the log, so what was committed survives
// the process being killed, while the fsync is left to checkpoints. A power cut may lose
// the last few writes but never corrupts the file, which is what a game's settings need.
class PrefsDatabase {
 public:
  static constexpr int kFormat = 1;
  static constexpr int kApplicationId = 0x564C4D50;  // "VLMP"
  // Log size at which a background checkpoint is asked for, in pages (4 KiB each).
  static constexpr int kCheckpointPages = 256;

  struct Opened {
    std::unique_ptr<PrefsDatabase> db;  // null when no store could be opened or created
    std::vector<std::pair<std::string, PrefValue>> entries;
    std::string message;  // empty when all is well
  };

  // Opens the store file, creating it (and its folders) when missing, and holds it against
  // other games and commands until closed (StoreLock). A file that is not
  // a store of this game, or is damaged, is renamed to "<file>.damaged-<UTC time>" (its
  // -wal and -shm companions alongside) and a fresh store takes its place.
  static Opened open(const std::filesystem::path& file);
  ~PrefsDatabase();

  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  bool write(std::string_view key, const PrefValue& value);
  bool erase(std::string_view key);
  bool eraseAll();
  // Groups the writes between them into one transaction (the catch-up after a failure).
  bool begin();
  bool commit();
  void rollback();

  void requestCheckpoint();
  // Copies the whole log into the file before returning.
  bool checkpointAndWait();

  const std::filesystem::path& file() const { return file_; }
  // False once the file has been removed or replaced under the open store.
  bool stillAtItsPath() const;
  const std::string& lastError() const { return lastError_; }

 private:
  PrefsDatabase(std::filesystem::path file, sqlite3* db);
  bool prepare();
  bool fail();
  bool step(sqlite3_stmt* s);
  bool bindAndStep(std::string_view key, const PrefValue& value);
  static int onCommit(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path file_;
  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::vector<unsigned char> blob_;  // reused encoding buffer for arrays
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::unique_ptr<StoreLock> lock_;  // released last, after every connection to the file
  std::string lastError_;
};

}  // namespace velmora
