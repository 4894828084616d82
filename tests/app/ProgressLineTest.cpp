// A long play tells a person at a terminal how far it is, on one line of standard error
// that it rewrites; a pipe or a file gets none of it (the end-to-end tests read standard
// error from a file and find it empty).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempDir.h"

#ifndef VELMORA_COMMAND
#error "the build names the command"
#endif

namespace {

TEST(ProgressLine, ATerminalSeesHowFarThePlayIsAndTheLineIsClearedAtTheEnd) {
  velmora::test::TempDir dir;
  const std::string prefs = (dir / "prefs.sqlite").string();
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The line starts a second of the wall clock into the play and comes twice a second:
    // paced to the wall clock, three seconds of play show it a few times however fast the
    // build is.
    ::execl(VELMORA_COMMAND, VELMORA_COMMAND, "--fresh", "--prefs", prefs.c_str(), "--seconds", "3", "--realtime",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Everything the terminal shows until the command ends, which it must within seconds.
  std::string seen;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{terminal, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) continue;
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;  // the command has ended and closed the terminal
    seen.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
  ::close(terminal);
  ASSERT_TRUE(ended) << "the play did not end within a minute";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(seen.find("\r\033[Kplayed "), std::string::npos) << seen;
  EXPECT_NE(seen.find(" s of 3, "), std::string::npos) << seen;
  EXPECT_NE(seen.find(" run"), std::string::npos) << seen;
  // The last line is wiped before the report, which starts on a clean line.
  const size_t report = seen.find("played 3.0 s of game time");
  ASSERT_NE(report, std::string::npos) << seen;
  EXPECT_EQ(seen.rfind("\r\033[K", report), report - 4) << seen;
}

}  // namespace
