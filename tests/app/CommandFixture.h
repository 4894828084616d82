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

#include "RunProgram.h"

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
    std::vector<std::string> words{VELMORA_COMMAND};
    words.insert(words.end(), args.begin(), args.end());
    ProgramOutput p = runProgram(std::move(words), where, {"XDG_DATA_HOME=" + where.string(), "HOME=" + where.string()},
                                 fileSizeLimit);
    return {p.code, std::move(p.out), std::move(p.err)};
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
