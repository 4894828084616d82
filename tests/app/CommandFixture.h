// The end-to-end tests' fixture: runs the built `velmora` command in a directory of the
// test's own and reads what it writes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(VELMORA_COMMAND) || !defined(VELMORA_TEST_SCRIPTS) || !defined(VELMORA_LONG_PLAY_SECONDS) || \
    !defined(VELMORA_SLOWDOWN)
#error "the build names the command, the scripts' directory, the length of the long play and how slow the build is"
#endif

namespace velmora::test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline const fs::path kScripts = VELMORA_TEST_SCRIPTS;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  int code = -1;
  std::string out;
  std::string err;
  Json report() const { return Json::parse(out); }
};

class Command : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("velmora-command-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string script(const char* name) { return (kScripts / name).string(); }

  // Runs the command in `cwd` (the test's directory by default) with its data directory
  // there too, so that nothing of the machine's own store is touched.
  // `fileSizeLimit` bounds every file the command writes (RLIMIT_FSIZE), as a full disk
  // would.
  Result velmora(const std::vector<std::string>& args, const fs::path& cwd = {}, long fileSizeLimit = -1) {
    const fs::path where = cwd.empty() ? dir : cwd;
    fs::create_directories(where);
    const fs::path out = where / "stdout.txt", err = where / "stderr.txt";
    std::vector<std::string> words{VELMORA_COMMAND};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string dataHome = "XDG_DATA_HOME=" + where.string();
    const std::string home = "HOME=" + where.string();
    std::vector<char*> envp{const_cast<char*>(dataHome.c_str()), const_cast<char*>(home.c_str()), nullptr};

    // A bounded file size holds for the standard output and error too, so then they go
    // through pipes, which it does not bound.
    const bool limited = fileSizeLimit >= 0;
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    if (limited && (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int o = limited ? outPipe[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = limited ? errPipe[1] : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || ::chdir(where.c_str()) != 0) ::_exit(127);
      if (limited) {
        // A write past the limit fails with EFBIG instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      ::dup2(o, 1);
      ::dup2(e, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    Result r;
    if (limited) {
      ::close(outPipe[1]);
      ::close(errPipe[1]);
      pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
      std::string* into[2] = {&r.out, &r.err};
      int open = 2;
      while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
          if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
          char buf[4096];
          const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
          if (n > 0) {
            into[i]->append(buf, static_cast<size_t>(n));
          } else {
            ::close(fds[i].fd);
            fds[i].fd = -1;
            --open;
          }
        }
      }
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    if (!limited) {
      r.out = readFile(out);
      r.err = readFile(err);
    }
    return r;
  }

  // Starts the command in the test's directory and kills it (SIGKILL) `after` the trace
  // file it writes first holds `marker` (or at once if that never comes within half a
  // minute), so the kill falls in the same stretch of the play however loaded the
  // machine is; true when the kill found it still running.
  bool velmoraKilledAfter(const std::vector<std::string>& args, const fs::path& traceFile, std::string_view marker,
                          std::chrono::microseconds after) {
    std::vector<std::string> words{VELMORA_COMMAND};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string dataHome = "XDG_DATA_HOME=" + dir.string();
    const std::string home = "HOME=" + dir.string();
    std::vector<char*> envp{const_cast<char*>(dataHome.c_str()), const_cast<char*>(home.c_str()), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      if (null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    if (pid < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string seen;
    while (std::chrono::steady_clock::now() < deadline && seen.find(marker) == std::string::npos &&
           ::waitpid(pid, nullptr, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      seen = readFile(dir / traceFile);
    }
    std::this_thread::sleep_for(after);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The trace's events; a last line cut short (a kill in the middle of a frame's write)
  // is left out.
  static std::vector<Json> trace(const fs::path& file) {
    std::vector<Json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (in.eof() && (line.empty() || line.back() != '}')) break;
      events.push_back(Json::parse(line));
    }
    return events;
  }
  static std::vector<Json> of(const std::vector<Json>& events, std::string_view kind) {
    std::vector<Json> out;
    for (const Json& e : events)
      if (e["ev"] == kind) out.push_back(e);
    return out;
  }
};

}  // namespace velmora::test
