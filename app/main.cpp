// mintfall: the game. Parses the command line, opens the preference store and runs the
// main loop. Exit status: 0 success, 1 runtime failure, 2 usage or content error.
#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/World.hpp"
#include "engine/platform/AppOptions.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/LevelFile.hpp"
#include "game/scenes/DemoScene.hpp"
#include "game/scenes/EngineSetup.hpp"
#include "game/scenes/LevelScene.hpp"

using namespace mf;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 2;

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int UsageError(const CommandLine& line, const std::string& problem) {
  std::fprintf(stderr, "%s: %s (usage: %s [OPTION]...; see %s --help)\n", line.Program().c_str(), problem.c_str(),
               line.Program().c_str(), line.Program().c_str());
  return kExitUsage;
}

int Play(const AppOptions& options, const std::string& levelFile) {
  if (options.Seed)
    Random::Seed(*options.Seed);
  else
    Random::SeedFromClock();
  PreferenceStore::SetInstance(PreferenceStore::Open(options.SaveDir));

  // The game cannot run without its settings: report the bad file and stop.
  std::string contentError;
  if (!SettingsFacade::LoadOrError(contentError)) {
    std::fprintf(stderr, "%s\n", contentError.c_str());
    return kExitContent;
  }

  World world;
  EngineSetup::Install();
  // --level FILE: that level straight away, until the level catalogue leads into play.
  if (levelFile.empty())
    DemoScene::Build(world);
  else
    LevelScene::Load(world, levelFile);
  return MainLoop::Run(options.ToLoopOptions("Mintfall"));
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetProgramName("mintfall");
  AppOptions options;
  CommandLine line("mintfall");
  options.Register(line);
  // Game options join the table here, one line each.
  std::string levelFile;
  line.String("--level", "FILE", "play this level file at once (instead of the demo)", levelFile);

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
  if (!options.ContentDir.empty()) {
    if (!IsFolder(options.ContentDir))
      return UsageError(line, fmt::format("--content: '{}' is not a folder", options.ContentDir));
    Resources::SetRoot(options.ContentDir);
  }
  LevelFile::RegisterContentCheck();
  if (options.CheckContent) return CheckContent(*options.CheckContent, std::cout, std::cerr);

  int status = kExitOk;
  try {
    status = Play(options, levelFile);
  } catch (const ContentError& e) {
    // Bad shipped data: the one line "file: /json/pointer: what was expected".
    std::fprintf(stderr, "%s\n", e.what());
    status = kExitContent;
  } catch (const std::exception& e) {
    Log::Error("{}", e.what());
    status = kExitFailure;
  }
  if (options.Stats) std::printf("%s\n", FrameStats::Json().c_str());
  PreferenceStore::SetInstance(nullptr);
  return status;
}
