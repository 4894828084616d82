#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace velmora {

// Copies the write-ahead log of a store file back into the file, on a thread and a
// connection of its own. A checkpoint syncs the file to the disk, which on a phone can
// take milliseconds; the frame path only appends to the log and never waits for that.
// A passive checkpoint takes no lock that a write needs, so a write is never held up by
// one in progress either.
class WalCheckpointer {
 public:
  // Null (and `error` set) when the second connection cannot be opened.
  static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& file, std::string& error);
  ~WalCheckpointer();

  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint and returns at once; requests made while one is pending merge.
  void request();
  // Runs a checkpoint that starts after this call and waits for it. False (and `error`
  // set) when it failed or could not copy the whole log.
  bool runAndWait(std::string* error);

 private:
  explicit WalCheckpointer(sqlite3* db);
  void loop();

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::uint64_t requested_ = 0;
  std::uint64_t done_ = 0;
  bool lastOk_ = true;
  std::string lastError_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace velmora
