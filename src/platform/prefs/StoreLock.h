#pragma once

#include <filesystem>
#include <string>

namespace velmora {

// One game at a time writes a store: two writers would each keep their own picture of
// the progress in memory and overwrite the other's entries. The lock is an advisory
// flock() on the store file itself, held for as long as the store is open and let go by
// the system when the process ends, however it ends. SQLite's own locks are of another
// kind (fcntl) and do not see it, so it guards only against other games and commands.
//
// The file is also checked for what would make the store unusable before anything is
// read or written: a folder, a device or pipe, a file without write permission.
class StoreLock {
 public:
  StoreLock() = default;
  ~StoreLock() { release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Creates the file when missing. On failure `why` says what is wrong with it, in words
  // that follow "it" ("is in use by another game"), and nothing is held.
  bool acquire(const std::filesystem::path& file, std::string& why);
  // Closing the descriptor drops every fcntl lock this process holds on the file too, so
  // the owner releases only after its SQLite connections to the file are closed.
  void release();
  bool held() const { return fd_ >= 0; }
  // True while the file held is still the one at `file`: false once it has been removed
  // or replaced, when whatever is written goes to a file nobody will open again.
  bool stillAt(const std::filesystem::path& file) const;

 private:
  int fd_ = -1;
};

}  // namespace velmora
