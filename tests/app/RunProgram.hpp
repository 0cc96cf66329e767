#pragma once
// Runs the built mintfall binary and collects what it printed, for the app-level tests.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mf::testing {

struct Outcome {
  int Status = -1;  // exit status, or 128 + signal
  std::string Out;
  std::string Err;
  // The lines of stderr, without the notes ("<program>: info: ...") that say once which
  // part of the game is not connected.
  std::vector<std::string> ErrLines() const { return Lines(false); }
  std::vector<std::string> Notes() const { return Lines(true); }

private:
  std::vector<std::string> Lines(bool notes) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < Err.size()) {
      size_t end = Err.find('\n', start);
      if (end == std::string::npos) end = Err.size();
      std::string line = Err.substr(start, end - start);
      if ((line.find(": info: ") != std::string::npos) == notes) lines.push_back(std::move(line));
      start = end + 1;
    }
    return lines;
  }
};

struct RunSpec {
  std::vector<std::string> Args;
  std::vector<std::string> Unset;  // environment variables to drop
  int SignalAfterMs = -1;          // send SIGTERM this long after the start
  std::function<void(pid_t)> During;  // runs while the program does, before the wait
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Outcome RunProgram(const RunSpec& spec) {
  char outPath[] = "/tmp/mintfall-out-XXXXXX";
  char errPath[] = "/tmp/mintfall-err-XXXXXX";
  int outFd = mkstemp(outPath), errFd = mkstemp(errPath);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool drop = false;
    for (auto& name : spec.Unset) drop = drop || entry.starts_with(name + "=");
    if (!drop) env.push_back(entry);
  }
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = MINTFALL_BIN;
  std::vector<std::string> args = spec.Args;
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  pid_t pid = -1;
  Outcome result;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    if (spec.SignalAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(spec.SignalAfterMs));
      kill(pid, SIGTERM);
    }
    if (spec.During) spec.During(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  close(errFd);
  result.Out = ReadAll(outPath);
  result.Err = ReadAll(errPath);
  unlink(outPath);
  unlink(errPath);
  return result;
}

}  // namespace mf::testing
