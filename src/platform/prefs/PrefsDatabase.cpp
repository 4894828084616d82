/*
 * Opens, checks and writes one SQLite file of typed entries. open() takes the lock, then attempt()
 * connects, inspect() judges and reads the file, and configure() sets the journal up; each step
 * reports a Probe, and its verdict decides whether the file is used, moved aside and replaced, or
 * left alone. Once open, writes and deletions go through prepared statements that share step(),
 * and failed calls leave their text in lastError_. With a write-ahead log, each commit also calls
 * onCommit(), which asks the checkpointer for work when the log has grown long.
 */
#include "platform/prefs/PrefsDatabase.h"

#include "platform/prefs/StoreLock.h"
#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Damaged lets open() rename the file and start a new one; Failed leaves the file where it is and
// gives up. Choosing Damaged for a passing trouble would therefore cost the player the store.
enum class Verdict { Ok, Damaged, Failed };

// A default Probe means success, so the checks end with "return {}". The reason is a clause
// without a capital or full stop, because open() sets it inside a longer sentence.
struct Probe {
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

// The type check is spelled out with OR: an IN list in a CHECK makes SQLite build a
// temporary table on every write, which tripled the cost of one.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL"
    "  CHECK(type = 'int' OR type = 'float' OR type = 'text' OR type = 'int[]' OR type = 'text[]'),"
    " value) WITHOUT ROWID";

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Without a connection there is no message to ask for, so the general text for the code is used.
std::string sqliteError(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// Only what SQLite itself calls not-a-database or corrupt sets a file aside; a file that
// is locked or unreadable for the moment is left where it is, untouched.
Probe fromCode(sqlite3* db, int rc) {
  // The low byte is the primary code; extended codes add detail above it. For example,
  // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
      return {Verdict::Damaged, "it is not an SQLite database"};
    case SQLITE_CORRUPT:
      return {Verdict::Damaged, std::string("it is corrupt (") + sqliteError(db, rc) + ")"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Verdict::Failed, "it is in use by another program"};
    default:
      return {Verdict::Failed, sqliteError(db, rc)};
  }
}

// Finalizes on every way out of a function. Finalizing null does nothing, so a failed prepare
// needs no special case.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

// Reads the first column of the first row. No row also counts as SQLITE_OK and leaves `out` as the
// caller set it, so callers initialise it first.
int queryInt(sqlite3* db, const char* sql, int& out) {
  Statement st;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int(st.s, 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Same contract as queryInt(). The text is copied because SQLite's buffer dies with the statement.
int queryText(sqlite3* db, const char* sql, std::string& out) {
  Statement st;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    out = t ? t : "";
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Compares names and their order only, not declared types. A missing table gives no rows, so the
// empty list fails the same comparison as a wrong one.
Probe checkColumns(sqlite3* db) {
  Statement st;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return fromCode(db, rc);
  std::vector<std::string> names;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    names.emplace_back(t ? t : "");
  }
  if (rc != SQLITE_DONE) return fromCode(db, rc);
  if (names != std::vector<std::string>{"key", "type", "value"})
    return {Verdict::Damaged, "its table of entries is missing or has other columns"};
  return {};
}

// Reads a row the way it was written; anything else is a value this version cannot
// trust, and the caller lists it rather than guess.
bool readValue(sqlite3_stmt* s, PrefType type, PrefValue& out) {
  // The position of `value` in the SELECT of loadEntries(); the two must change together.
  const int col = 2;
  // Taken before any value is fetched, since fetching can convert the column and make its reported
  // type meaningless.
  const int kind = sqlite3_column_type(s, col);
  // SQLite gives a null pointer for NULL and for a zero-length blob; both become an empty span,
  // which stands for an empty array.
  auto blob = [&]() -> std::span<const unsigned char> {
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, col));
    return {p, p ? static_cast<size_t>(sqlite3_column_bytes(s, col)) : 0};
  };
  switch (type) {
    case PrefType::Int: {
      if (kind != SQLITE_INTEGER) return false;
      // Read as 64 bits so the range test sees the real number. A stored 4294967297 is refused
      // here, while a 32-bit read would turn it into 1.
      sqlite3_int64 v = sqlite3_column_int64(s, col);
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
      out.emplace<std::int32_t>(static_cast<std::int32_t>(v));
      return true;
    }
    case PrefType::Float:
      // NULL is how bindAndStep() stores NaN. An INTEGER is accepted too: the column has no
      // declared type, so a whole number put there by another tool keeps its integer form.
      if (kind == SQLITE_NULL)
        out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
      else if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)
        out.emplace<float>(static_cast<float>(sqlite3_column_double(s, col)));
      else
        return false;
      return true;
    case PrefType::Text: {
      if (kind != SQLITE_TEXT && kind != SQLITE_NULL) return false;
      // The text is fetched before its length, so the length counts the UTF-8 form. Passing the
      // length keeps any NUL bytes inside the text.
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
      out.emplace<std::string>(t ? t : "", t ? static_cast<size_t>(sqlite3_column_bytes(s, col)) : 0);
      return true;
    }
    case PrefType::IntArray: {
      if (kind != SQLITE_BLOB && kind != SQLITE_NULL) return false;
      auto v = decodeIntArray(blob());
      if (!v) return false;
      out.emplace<std::vector<std::int32_t>>(std::move(*v));
      return true;
    }
    case PrefType::TextArray: {
      if (kind != SQLITE_BLOB && kind != SQLITE_NULL) return false;
      auto v = decodeTextArray(blob());
      if (!v) return false;
      out.emplace<std::vector<std::string>>(std::move(*v));
      return true;
    }
  }
  return false;
}

// Appends to both lists as it goes, so a failure midway leaves them partly filled; attempt()
// clears them then. A bad value costs only its own entry, while an SQLite error fails the whole
// load.
Probe loadEntries(sqlite3* db, std::vector<std::pair<std::string, PrefValue>>& out,
                  std::vector<std::string>& unreadable) {
  Statement st;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return fromCode(db, rc);
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    std::string key(k ? k : "", k ? static_cast<size_t>(sqlite3_column_bytes(st.s, 0)) : 0);
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
    // An unknown type name gives an empty optional, and the key then joins the unreadable ones.
    std::optional<PrefType> type = prefTypeFromName(t ? t : "");
    PrefValue value;
    if (type && readValue(st.s, *type, value))
      out.emplace_back(std::move(key), std::move(value));
    else
      unreadable.push_back(std::move(key));
  }
  // The loop also ends on an error. Only SQLITE_DONE proves that the last row was reached, so a
  // broken read is not taken for a short store.
  if (rc != SQLITE_DONE) return fromCode(db, rc);
  return {};
}

// The table and both marks are committed together. If the process dies before the COMMIT, the file
// still has no marks and no table, and the next inspect() finds it fresh again.
Probe createSchema(sqlite3* db) {
  std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                    "; PRAGMA application_id = " + std::to_string(PrefsDatabase::kApplicationId) +
                    "; PRAGMA user_version = " + std::to_string(PrefsDatabase::kFormat) + "; COMMIT;";
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // The message is read before the ROLLBACK, which would replace it with its own result.
    Probe p = fromCode(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return p;
  }
  return {};
}

// Decides whether the open file is a store this version can use, and reads it. Nothing
// here writes to a file that turns out not to be ours, so a file set aside keeps its bytes.
Probe inspect(sqlite3* db, std::vector<std::pair<std::string, PrefValue>>& entries,
              std::vector<std::string>& unreadable, bool& fresh) {
  int appId = 0, version = 0, objects = 0;
  // Opening a connection does not read the file yet, so a file that is no database shows itself in
  // these first queries.
  int rc = queryInt(db, "PRAGMA application_id", appId);
  if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
  if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (rc != SQLITE_OK) return fromCode(db, rc);
  // SQLite falls back to read-only when the file is write-protected. That is Failed, not Damaged,
  // so a good store with the wrong permissions is not moved away.
  if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::Failed, "it can be read but not written"};

  // All three must be zero. A new file passes, but one with id 0, version 0 and three tables
  // belongs to something else and falls to the id test below.
  fresh = appId == 0 && version == 0 && objects == 0;
  if (fresh) return {};
  if (appId != PrefsDatabase::kApplicationId)
    return {Verdict::Damaged, "it is an SQLite database of some other kind, not a preference store"};
  if (version > PrefsDatabase::kFormat)
    return {Verdict::Damaged, "it is in format " + std::to_string(version) +
                                  ", written by a newer version of the game (this one reads format " +
                                  std::to_string(PrefsDatabase::kFormat) + ")"};
  if (version < 1) return {Verdict::Damaged, "it has no format number"};
  // Format 1 is the first; a later format migrates older files here, before the checks.

  if (Probe p = checkColumns(db); p.verdict != Verdict::Ok) return p;
  std::string check;
  // Runs before the entries are loaded, so nothing is taken from a file that fails it. queryText()
  // keeps just the first row, which is "ok" for a sound file.
  rc = queryText(db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return fromCode(db, rc);
  if (check != "ok") {
    // The report runs over many lines; its start names the trouble well enough.
    for (char& c : check)
      if (c == '\n') c = ' ';
    if (check.size() > 160) check = check.substr(0, 160) + "...";
    return {Verdict::Damaged, "it is corrupt (integrity check: " + check + ")"};
  }
  return loadEntries(db, entries, unreadable);
}

// Runs only after inspect() has accepted the file, since it writes to it. A note left here is not
// an error, but it tells open() to run without a checkpointer.
Probe configure(sqlite3* db, bool fresh, std::string& note) {
  std::string mode;
  int rc = queryText(db, "PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return fromCode(db, rc);
  if (mode != "wal")
    note = "the file system does not allow a write-ahead log (journal mode '" + mode +
           "'); every write is still kept, but writes are slower";
  // The log grows by one page per write; after a checkpoint SQLite reuses it from the
  // start and cuts it back to this size.
  rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA journal_size_limit = 1048576", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fromCode(db, rc);
  if (fresh) return createSchema(db);
  return {};
}

// The stamp has 16 characters and a resolution of one second, so two calls can give the same one;
// setAside() adds a number for that case.
std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Appends to the name itself, with no separator: "prefs.db" and "-wal" give "prefs.db-wal", the
// name SQLite uses for the log.
fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

// Moves the file and its log companions to a name that is not taken yet; the log must
// go with it, or SQLite would replay the old log into the fresh store.
bool setAside(const fs::path& file, fs::path& aside, std::string& error) {
  const std::string base = ".damaged-" + utcStamp();
  std::error_code ec;
  for (int n = 0;; ++n) {
    aside = withSuffix(file, n == 0 ? base : base + "-" + std::to_string(n));
    // A rename can silently replace an existing file, so a name counts as free only if neither a
    // store nor a log has it. The tries end in the bare stamp, then "-1", "-2" and so on.
    if (!fs::exists(aside, ec) && !fs::exists(withSuffix(aside, "-wal"), ec)) break;
  }
  // The main file goes first; if this fails, neither it nor its companions have moved.
  fs::rename(file, aside, ec);
  if (ec) {
    error = "it could not be moved aside to " + quoted(aside) + ": " + ec.message();
    return false;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = withSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(aside, companion), ec);
    if (ec && std::string_view(companion) == "-wal") {
      error = "its log " + quoted(from) + " could not be moved aside: " + ec.message();
      return false;
    }
    if (ec) fs::remove(from, ec);  // the -shm index is rebuilt from the log; losing it loses nothing
  }
  return true;
}

// After attempt(), db is non-null exactly when the verdict is Ok. It is a plain pointer, so the
// receiver has to hand it on or close it.
struct Attempt {
  Probe probe;
  sqlite3* db = nullptr;
  bool fresh = false;
  std::string note;
};

// One full try at the file. On failure it closes the connection and empties both lists, so open()
// can rename the file and call it again with the same lists.
Attempt attempt(const fs::path& file, std::vector<std::pair<std::string, PrefValue>>& entries,
                std::vector<std::string>& unreadable) {
  Attempt a;
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not
  // use it at the same time.
  int rc =
      sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    // Opening may wait up to a second for a lock to clear; open() shortens this once the store is
    // running.
    sqlite3_busy_timeout(a.db, 1000);
    // Until the file is known to be ours, closing must not fold a log into it.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    a.probe = inspect(a.db, entries, unreadable, a.fresh);
    if (a.probe.verdict == Verdict::Ok) a.probe = configure(a.db, a.fresh, a.note);
  } else {
    a.probe = {Verdict::Failed, sqliteError(a.db, rc)};
  }
  if (a.probe.verdict != Verdict::Ok) {
    // A failed open usually still hands back a handle that must be closed; closing null does
    // nothing.
    sqlite3_close_v2(a.db);
    a.db = nullptr;
    entries.clear();
    unreadable.clear();
  }
  return a;
}

}  // namespace

// out.db is set only at the very end, so an early return means no store, with the reason in the
// message. A message beside a non-null db is a notice about a store that works.
PrefsDatabase::Opened PrefsDatabase::open(const fs::path& file) {
  Opened out;
  const std::string name = quoted(file);
  std::error_code ec;
  // A bare file name has no folder to make. The error code is tested, not the return value, which
  // is also false when the folder already exists.
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      out.message = "The preference store " + name + " cannot be created: its folder " + quoted(file.parent_path()) +
                    " cannot be made (" + ec.message() + ").";
      return out;
    }
  }
  // Taken before SQLite touches the file, so a store that another process holds is neither
  // inspected nor renamed.
  auto lock = std::make_unique<StoreLock>();
  std::string why;
  if (!lock->acquire(file, why)) {
    out.message = "The preference store " + name + " cannot be opened: it " + why + ".";
    return out;
  }

  std::vector<std::string> unreadable;
  Attempt a = attempt(file, out.entries, unreadable);
  std::string setAsideNote;
  // Only the first attempt can lead here. If the second fails as well, the check below reports it,
  // so there is no loop of renames.
  if (a.probe.verdict == Verdict::Damaged) {
    fs::path aside;
    std::string error;
    if (!setAside(file, aside, error)) {
      out.message = "The preference store " + name + " is not a valid store (" + a.probe.reason + "), and " + error +
                    "; it was left as it is.";
      return out;
    }
    setAsideNote = "The preference store " + name + " was not a valid store (" + a.probe.reason +
                   "); it was moved to " + quoted(aside) + " and a new, empty store was started.";
    // The lock went with the file set aside; the new one needs its own.
    if (!lock->acquire(file, why)) {
      out.message = setAsideNote + " The preference store " + name + " cannot be opened: it " + why + ".";
      return out;
    }
    a = attempt(file, out.entries, unreadable);
  }
  if (a.probe.verdict != Verdict::Ok) {
    out.message = setAsideNote + (setAsideNote.empty() ? "" : " ") + "The preference store " + name +
                  " cannot be opened or created: " + a.probe.reason + ".";
    return out;
  }

  // The file is now known to be a valid store, so the last close may fold the log into it again.
  sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // The object owns the connection from here on, so the early returns below close it through the
  // destructor.
  std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(file, a.db));
  db->lock_ = std::move(lock);
  if (!db->prepare()) {
    out.entries.clear();
    out.message = "The preference store " + name + " cannot be opened: " + db->lastError() + ".";
    return out;
  }
  // No note means the write-ahead log is on. Otherwise there is no log to fold, and checkpointer_
  // stays null.
  if (a.note.empty()) {
    std::string error;
    db->checkpointer_ = WalCheckpointer::start(file, error);
    if (!db->checkpointer_) {
      out.entries.clear();
      out.message =
          "The preference store " + name + " cannot be opened: its checkpoint connection failed (" + error + ").";
      return out;
    }
    // Stops SQLite from checkpointing inside a commit on the writing thread. It has to come before
    // the next call: the setting works through the same hook, so done afterwards it would remove
    // onCommit().
    sqlite3_wal_autocheckpoint(a.db, 0);
    sqlite3_wal_hook(a.db, &PrefsDatabase::onCommit, db.get());
  }
  // In normal running a write waits at most about 100 ms for a lock before it is refused.
  sqlite3_busy_timeout(a.db, 100);

  std::string message = setAsideNote;
  auto add = [&](const std::string& s) {
    if (!message.empty()) message += ' ';
    message += s;
  };
  if (!a.note.empty()) add("The preference store " + name + ": " + a.note + ".");
  if (!unreadable.empty()) {
    std::string keys;
    // Two keys a and b come out as 'a', 'b'.
    for (const std::string& k : unreadable) keys += (keys.empty() ? "'" : ", '") + k + "'";
    const bool one = unreadable.size() == 1;
    add("The preference store " + name + " has " + std::to_string(unreadable.size()) +
        (one ? " entry whose value cannot be read (" : " entries whose values cannot be read (") + keys +
        (one ? "); it is ignored, and stays" : "); they are ignored, and stay") +
        " in the file until written or deleted.");
  }
  out.message = std::move(message);
  out.db = std::move(db);
  return out;
}

PrefsDatabase::PrefsDatabase(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PrefsDatabase::~PrefsDatabase() {
  // The checkpoint connection goes first, so that closing the main one, the last, folds
  // the log into the file and removes it.
  checkpointer_.reset();
  // Statements go before their connection: sqlite3_close_v2() would otherwise keep it alive in the
  // background, past the release of the lock. Those never prepared are null, which is allowed.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  sqlite3_close_v2(db_);
  lock_.reset();
}

// Needs the table to exist, so it runs after attempt(). The chain stops at the first failure,
// which keeps that statement's message current for fail().
bool PrefsDatabase::prepare() {
  auto prep = [&](const char* sql, sqlite3_stmt** s) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr) == SQLITE_OK;
  };
  // On a known key both type and value are replaced, so an int can become a text without a
  // deletion first.
  if (prep("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
           " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
           &upsert_) &&
      prep("DELETE FROM prefs WHERE key = ?1", &erase_) && prep("DELETE FROM prefs", &eraseAll_))
    return true;
  return fail();
}

// Returns false so that callers can write "ok || fail()". It must run before another call on db_
// replaces the message.
bool PrefsDatabase::fail() {
  lastError_ = sqlite3_errmsg(db_);
  return false;
}

// SQLITE_STATIC makes SQLite use the bytes in place. They have to stay unchanged until step()
// clears the bindings, and that happens before this method returns.
bool PrefsDatabase::bindAndStep(std::string_view key, const PrefValue& value) {
  sqlite3_stmt* s = upsert_;
  // An empty view may have no data pointer, and a null pointer would bind NULL.
  auto bindText = [&](int i, std::string_view t) {
    return sqlite3_bind_text(s, i, t.data() ? t.data() : "", static_cast<int>(t.size()), SQLITE_STATIC);
  };
  bindText(1, key);
  bindText(2, prefTypeName(value));
  switch (prefTypeOf(value)) {
    case PrefType::Int:
      sqlite3_bind_int(s, 3, std::get<std::int32_t>(value));
      break;
    case PrefType::Float: {
      // Widening to double is exact, so the cast in readValue() gives the same float back.
      // Infinities are stored as REAL; only NaN needs the NULL.
      float f = std::get<float>(value);
      if (std::isnan(f))
        sqlite3_bind_null(s, 3);
      else
        sqlite3_bind_double(s, 3, f);
      break;
    }
    case PrefType::Text:
      bindText(3, std::get<std::string>(value));
      break;
    case PrefType::IntArray:
    case PrefType::TextArray:
      if (prefTypeOf(value) == PrefType::IntArray)
        encodeIntArray(std::get<std::vector<std::int32_t>>(value), blob_);
      else
        encodeTextArray(std::get<std::vector<std::string>>(value), blob_);
      // An empty vector may have a null data pointer, which would bind NULL; a zeroblob of length
      // 0 stores a true empty blob.
      if (blob_.empty())
        sqlite3_bind_zeroblob(s, 3, 0);
      else
        sqlite3_bind_blob(s, 3, blob_.data(), static_cast<int>(blob_.size()), SQLITE_STATIC);
      break;
  }
  return step(s);
}

bool PrefsDatabase::step(sqlite3_stmt* s) {
  // The message belongs to the failed step; read it before the reset.
  bool ok = sqlite3_step(s) == SQLITE_DONE || fail();
  // Without the reset the next bind on this statement would be refused. Clearing drops the
  // pointers into the caller's memory.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return ok;
}

bool PrefsDatabase::write(std::string_view key, const PrefValue& value) { return bindAndStep(key, value); }

// Deleting a key that has no row succeeds as well.
bool PrefsDatabase::erase(std::string_view key) {
  sqlite3_bind_text(erase_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
  return step(erase_);
}

bool PrefsDatabase::eraseAll() { return step(eraseAll_); }

// IMMEDIATE asks for the write lock now, so a busy file is refused here and not halfway through
// the group.
bool PrefsDatabase::begin() {
  return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

bool PrefsDatabase::commit() { return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || fail(); }

// SQLite may already have rolled back by itself after a serious error, so the result is ignored.
// lastError_ stays as it was, and callers can still report the original cause.
void PrefsDatabase::rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

bool PrefsDatabase::stillAtItsPath() const { return lock_ && lock_->stillAt(file_); }

void PrefsDatabase::requestCheckpoint() {
  if (checkpointer_) checkpointer_->request();
}

// Without a checkpointer there is nothing to fold, which counts as success. The error comes from
// the checkpointer, so it is copied over instead of read from db_.
bool PrefsDatabase::checkpointAndWait() {
  if (!checkpointer_) return true;
  std::string error;
  if (checkpointer_->runAndWait(&error)) return true;
  lastError_ = error;
  return false;
}

// `pages` is the length of the log after the commit: 255 does nothing, 256 asks for a checkpoint.
// The commit has already happened, and an error returned here would make it look failed to step().
int PrefsDatabase::onCommit(void* self, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) static_cast<PrefsDatabase*>(self)->requestCheckpoint();
  return SQLITE_OK;
}

}  // namespace velmora
