/*
 * Runs SQLite checkpoints on a background thread with its own connection. Callers raise
 * `requested_` under the mutex and wake loop(), which copies the log with the mutex free and then
 * publishes `done_` and the result. request() returns at once, while runAndWait() sleeps until
 * `done_` reaches its own number.
 */
#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <system_error>

namespace velmora {

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A failed open can still hand back a handle that must be closed; closing null does nothing.
    sqlite3_close_v2(db);
    return nullptr;
  }
  // This connection never writes, so it would never checkpoint on its own; say so anyway
  // so nothing depends on that.
  sqlite3_wal_autocheckpoint(db, 0);
  sqlite3_busy_timeout(db, 200);
  // A checkpoint only works on a connection that has opened the log, which happens on
  // its first read.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return nullptr;
  }
  std::unique_ptr<WalCheckpointer> self(new WalCheckpointer(db));
  try {
    self->thread_ = std::thread([raw = self.get()] { raw->loop(); });
  } catch (const std::system_error& e) {
    error = e.what();
    return nullptr;
  }
  return self;
}

WalCheckpointer::WalCheckpointer(sqlite3* db) : db_(db) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  // The join comes before the close because loop() may still be inside a checkpoint on `db_`.
  if (thread_.joinable()) thread_.join();
  sqlite3_close_v2(db_);
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    if (requested_ != done_) return;
    ++requested_;
  }
  wake_.notify_one();
}

bool WalCheckpointer::runAndWait(std::string* error) {
  std::unique_lock lock(mutex_);
  // Always takes a new number, since a running checkpoint may have started before this call: with
  // 5 running, this waits for 6.
  const std::uint64_t target = ++requested_;
  wake_.notify_one();
  finished_.wait(lock, [&] { return done_ >= target; });
  if (!lastOk_ && error) *error = lastError_;
  return lastOk_;
}

void WalCheckpointer::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || requested_ > done_; });
    if (stop_) return;
    // Requests arriving during the copy raise `requested_` past this target, so the loop goes
    // round again.
    const std::uint64_t target = requested_;
    lock.unlock();

    int logFrames = 0;
    int copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    // A passive checkpoint can return SQLITE_OK after a partial copy: 40 of 50 frames counts as a
    // failure.
    bool ok = rc == SQLITE_OK && copied >= logFrames;
    std::string message;
    if (rc != SQLITE_OK)
      message = sqlite3_errmsg(db_);
    else if (!ok)
      message = "the checkpoint copied " + std::to_string(copied) + " of " + std::to_string(logFrames) +
                " log frames (another connection is using the file)";

    lock.lock();
    done_ = target;
    lastOk_ = ok;
    lastError_ = std::move(message);
    finished_.notify_all();
  }
}

}  // namespace velmora
