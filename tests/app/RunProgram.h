// Runs a program the way the end-to-end tests need it: in a folder of the test's own, with
// only the environment the test names, its standard output and error caught, and waits for
// it to end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ProgramOutput {
  int code = -1;  // the exit code; -1 when it did not exit by itself (a signal, a failed start)
  std::string out;
  std::string err;
};

// `words` are the program and its arguments; `env` the whole environment it gets. The output
// goes to stdout.txt and stderr.txt in `where` (left there to look at after a failure).
// `fileSizeLimit` (bytes, -1 for none) bounds every file the program writes
// (RLIMIT_FSIZE), as a full disk would; the output then comes through pipes, which the
// limit does not bound.
inline ProgramOutput runProgram(std::vector<std::string> words, const std::filesystem::path& where,
                                std::vector<std::string> env, long fileSizeLimit = -1) {
  std::filesystem::create_directories(where);
  const std::filesystem::path out = where / "stdout.txt", err = where / "stderr.txt";
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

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
  ProgramOutput r;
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

}  // namespace velmora::test
