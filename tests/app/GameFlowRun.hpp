#pragma once
// Runs the built mintfall with its stdout on a pipe, so that a test can act on a line the
// moment it is printed (kill the game on its win screen, for example).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace mf::testing {

class StreamedRun {
public:
  explicit StreamedRun(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string program = MINTFALL_BIN;
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    _out = fds[0];
  }
  ~StreamedRun() {
    if (_pid > 0 && _status < 0) Kill(SIGKILL);
    if (_out >= 0) close(_out);
  }
  StreamedRun(const StreamedRun&) = delete;
  StreamedRun& operator=(const StreamedRun&) = delete;

  bool Started() const { return _pid > 0 && _out >= 0; }

  // Reads until a line starting with `prefix` has arrived (true), the program closed its
  // output, or `seconds` of wall time passed.
  bool WaitForLine(const std::string& prefix, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t scanned = 0;
    for (;;) {
      for (size_t at = _text.find('\n', scanned); at != std::string::npos; at = _text.find('\n', scanned)) {
        const bool found = std::string_view(_text).substr(scanned, at - scanned).starts_with(prefix);
        scanned = at + 1;
        if (found) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }

  // Sends `signal`, then collects the rest of the output and the exit status.
  void Kill(int signal) {
    if (_pid <= 0) return;
    kill(_pid, signal);
    while (ReadSome(1000)) {
    }
    int status = 0;
    waitpid(_pid, &status, 0);
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int Status() const { return _status; }
  const std::string& Output() const { return _text; }

private:
  // False once the pipe is closed or nothing came within the time.
  bool ReadSome(int milliseconds) {
    pollfd p{_out, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(_out, buffer, sizeof buffer);
    if (n <= 0) return false;
    _text.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t _pid = -1;
  int _out = -1;
  int _status = -1;
  std::string _text;
};

}  // namespace mf::testing
