// mintfall: the game. Parses the command line, opens the preference store and runs the
// main loop. Exit status: 0 success, 1 runtime failure, 2 usage or content error.
#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/PlaceholderScene.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/AppOptions.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Random.hpp"

using namespace mf;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int UsageError(const CommandLine& line, const std::string& problem) {
  std::fprintf(stderr, "%s: %s (usage: %s [OPTION]...; see %s --help)\n", line.Program().c_str(), problem.c_str(),
               line.Program().c_str(), line.Program().c_str());
  return kExitUsage;
}

// TODO(lead): call the content checker (game/content) here once it exists; it prints "ok"
// or "file: /json/pointer: what was expected" and returns 0 or 2.
int CheckContent(const std::string& folder) {
  Log::Error("--check-content: the content checker is not part of this build yet (folder '{}')", folder);
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetProgramName("mintfall");
  AppOptions options;
  CommandLine line("mintfall");
  options.Register(line);
  // Game options join the table here, one line each.

  if (auto parsed = line.Parse(argc, argv); !parsed.Ok) return UsageError(line, parsed.Error);
  if (options.Help) {
    std::fputs(line.HelpText().c_str(), stdout);
    return kExitOk;
  }
  if (options.Version) {
    std::printf("mintfall %s\n", MINTFALL_VERSION);
    return kExitOk;
  }
  if (std::string problem = options.Validate(); !problem.empty()) return UsageError(line, problem);

  std::string content = options.ContentDir.empty() ? std::string(MINTFALL_SOURCE_DIR) + "/assets" : options.ContentDir;
  if (options.CheckContent && !options.CheckContent->empty()) content = *options.CheckContent;
  if (!IsFolder(content)) {
    Log::Error("content folder '{}' does not exist", content);
    return kExitUsage;
  }
  if (options.CheckContent) return CheckContent(content);

  if (options.Seed)
    Random::Seed(*options.Seed);
  else
    Random::SeedFromClock();
  PreferenceStore::SetInstance(PreferenceStore::Open(options.SaveDir));

  int status = kExitOk;
  {
    World world;
    PlaceholderScene placeholder;
    placeholder.Install();
    status = MainLoop::Run(options.ToLoopOptions("Mintfall"));
    placeholder.Uninstall();
  }
  if (options.Stats) std::printf("%s\n", FrameStats::Json().c_str());
  PreferenceStore::SetInstance(nullptr);
  return status;
}
