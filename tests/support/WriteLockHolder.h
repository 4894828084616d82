#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmora::test {

// Another program holding SQLite's write lock on a store file (the sqlite_write_locker
// test program) for as long as this lives. `held()` is true once it has the lock.
class WriteLockHolder {
 public:
  WriteLockHolder(const std::filesystem::path& locker, const std::filesystem::path& store) {
    int in[2], out[2];
    if (::pipe(in) != 0) return;
    if (::pipe(out) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(locker.c_str(), locker.c_str(), store.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    std::string said;
    char c;
    while (said.size() < 7 && ::read(out[0], &c, 1) == 1) said += c;
    ::close(out[0]);
    held_ = said == "locked\n";
  }
  ~WriteLockHolder() {
    if (toChild_ >= 0) ::close(toChild_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  bool held_ = false;
};

}  // namespace velmora::test
