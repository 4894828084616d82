#include "platform/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

// Whoever runs the game (root included) can write a file whose mode allows nobody to:
// such a file was made read-only on purpose, and the game leaves it so.
bool writable(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

std::string kindProblem(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (!writable(st)) return "is read-only";
  return {};
}

}  // namespace

bool StoreLock::acquire(const std::filesystem::path& file, std::string& why) {
  release();
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
    why = kindProblem(st);
    if (!why.empty()) return false;
  }
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) {
    why = errno == EACCES || errno == EROFS ? "is read-only (" + std::string(std::strerror(errno)) + ")"
                                            : "cannot be opened (" + std::string(std::strerror(errno)) + ")";
    return false;
  }
  // Checked again on the open file: the name may have changed hands in between.
  if (::fstat(fd, &st) != 0 || !(why = kindProblem(st)).empty()) {
    if (why.empty()) why = "cannot be examined (" + std::string(std::strerror(errno)) + ")";
    ::close(fd);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = errno == EWOULDBLOCK ? "is in use by another play of the game or a prefs command"
                               : "cannot be locked (" + std::string(std::strerror(errno)) + ")";
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool StoreLock::stillAt(const std::filesystem::path& file) const {
  struct stat held {
  }, named{};
  if (fd_ < 0 || ::fstat(fd_, &held) != 0 || ::stat(file.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void StoreLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velmora
