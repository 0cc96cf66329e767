// Cold start of the game in a window, to the first frame in which the first level's field
// takes taps, against an empty SDL2 + OpenGL window of the same size; and the peak resident
// memory of a level played by the autoplay bot against that empty window.
// Target: the game's cold start takes at most 2x the empty window's.
//
// Each iteration starts two fresh processes: `mintfall --autoplay greedy --wins 1` on an
// empty save folder (a new player: straight into the first tutorial, which the bot wins),
// read back from its "startup_ms" and "peak_rss_mb" statistics; and this benchmark program
// itself as the empty window, which opens, draws one frame and a second of frames more and
// prints the same two figures. Both count from the start of their own static
// initialisation. Needs a display (xvfb-run -a build/release/bench/bench_startup_game).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const Clock::time_point kStart = Clock::now();
constexpr const char* kEmptyWindowVariable = "MINTFALL_BENCH_EMPTY_WINDOW";
constexpr int kWidth = 540, kHeight = 960;

double SinceStartMs() { return std::chrono::duration<double, std::milli>(Clock::now() - kStart).count(); }

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// [SECTION] The empty window, run in a child process of this program.
int EmptyWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  SDL_GL_SetSwapInterval(1);
  double firstFrameMs = 0;
  const Clock::time_point begin = Clock::now();
  for (int frame = 0; frame == 0 || Clock::now() - begin < std::chrono::seconds(1); ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.33f, 0.5f, 0.8f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (frame == 0) firstFrameMs = SinceStartMs();
  }
  std::printf("{\"startup_ms\": %.3f, \"peak_rss_mb\": %.3f}\n", firstFrameMs, PeakRssMb());
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// Before the benchmark library's main: the child runs the empty window and leaves.
[[maybe_unused]] const bool kChild = [] {
  if (!std::getenv(kEmptyWindowVariable)) return false;
  std::_Exit(EmptyWindow());
}();

// [SECTION] Running programs

// Runs a program and returns its stdout; nothing when it could not run or failed.
std::optional<std::string> Run(const std::string& program, std::vector<std::string> args, bool emptyWindow) {
  char outPath[] = "/tmp/mintfall-bench-out-XXXXXX";
  const int outFd = mkstemp(outPath);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  if (emptyWindow) env.push_back(std::string(kEmptyWindowVariable) + "=1");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  pid_t pid = -1;
  int status = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  std::ifstream in(outPath);
  std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  unlink(outPath);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// A number field of a one-line JSON object ("startup_ms": 84.2).
std::optional<double> Field(const std::string& json, const std::string& key) {
  const size_t at = json.rfind("\"" + key + "\": ");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

std::string GameProgram() {
  if (const char* given = std::getenv("MINTFALL_BIN")) return given;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "mintfall").string();
}

void ColdStartAgainstAnEmptyWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run -a");
    return;
  }
  const std::string game = GameProgram();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  double gameMs = 0, emptyMs = 0, gameRss = 0, emptyRss = 0;
  int runs = 0;
  for (auto _ : state) {
    char dir[] = "/tmp/mintfall-bench-save-XXXXXX";
    if (!mkdtemp(dir)) {
      state.SkipWithError("no temporary folder");
      return;
    }
    auto played =
        Run(game, {"--autoplay", "greedy", "--wins", "1", "--seed", "1", "--save-dir", dir, "--stats"}, false);
    fs::remove_all(dir);
    auto empty = Run(self, {}, true);
    const auto startup = played ? Field(*played, "startup_ms") : std::nullopt;
    const auto emptyStartup = empty ? Field(*empty, "startup_ms") : std::nullopt;
    if (!startup || !emptyStartup) {
      state.SkipWithError(("could not run " + game + " or the empty window").c_str());
      return;
    }
    state.SetIterationTime(*startup / 1000.0);
    gameMs += *startup;
    emptyMs += *emptyStartup;
    gameRss += Field(*played, "peak_rss_mb").value_or(0);
    emptyRss += Field(*empty, "peak_rss_mb").value_or(0);
    ++runs;
  }
  state.counters["game_startup_ms"] = gameMs / runs;
  state.counters["empty_window_ms"] = emptyMs / runs;
  state.counters["startup_ratio"] = gameMs / emptyMs;
  state.counters["game_peak_rss_mb"] = gameRss / runs;
  state.counters["empty_peak_rss_mb"] = emptyRss / runs;
  state.counters["rss_ratio"] = gameRss / emptyRss;
}
BENCHMARK(ColdStartAgainstAnEmptyWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
