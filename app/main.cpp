// mintfall: the game. Parses the command line, opens the preference store and runs the
// main loop. Exit status: 0 success, 1 runtime failure, 2 usage or content error.
#include <fmt/format.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/AppOptions.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/platform/Trace.hpp"
#include "game/audio/AudioContentCheck.hpp"
#include "game/autoplay/AutoplayBot.hpp"
#include "game/autoplay/StateShots.hpp"
#include "game/cheats/CheatsPanel.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/MediaContentCheck.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/LevelFile.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "game/presentation/LoadingScreenDesign.hpp"
#include "game/road/RoadMapDesign.hpp"
#include "game/road/TrophyRoadDesign.hpp"
#include "game/scenes/BootScene.hpp"
#include "game/scenes/EngineSetup.hpp"
#include "game/scenes/CoinGallery.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/LevelScene.hpp"
#include "game/scenes/SoundSetup.hpp"
#include "game/uikit/UIManager.hpp"

using namespace mf;

namespace {

// Taken before main runs: the start of the program for "startup_ms".
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 2;

// The settings could not be read: the message is the one line to print (exit status 2).
struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int UsageError(const CommandLine& line, const std::string& problem) {
  std::fprintf(stderr, "%s: %s (usage: %s [OPTION]...; see %s --help)\n", line.Program().c_str(), problem.c_str(),
               line.Program().c_str(), line.Program().c_str());
  return kExitUsage;
}

// The game's own options, beside the engine's AppOptions.
struct GameOptions {
  std::string LevelFile;
  std::string Autoplay;  // "", "greedy" or "random"
  int64_t Wins = 0;      // with Autoplay: quit after this many won levels (0: play on)
  bool Boosters = false;  // with Autoplay: the bot may use boosters
  std::vector<std::string> ShotOn;
  StateShots Shots;
  std::string Gallery;  // --gallery FILE: the review sheet of coins and obstacles
  // Comfort settings given for this run; saved like a change in the settings window.
  std::string AnimationSpeed, TapToSkip, ReducedMotion, LargeText;
  bool Cheats = false;      // the testers' cheats panel (always on in a debug build)
  bool CheatsOpen = false;  // ... and open from the start
};

// The saved comfort settings, with the command line's choices saved over them.
void ApplyComfortSettings(const GameOptions& game) {
  PreferenceStore& store = PreferenceStore::Instance();
  ComfortSettings::Values values = ComfortSettings::Load(store);
  const ComfortSettings::Values saved = values;
  if (!game.AnimationSpeed.empty()) values.SpeedPercent = ComfortSettings::SpeedPercentOf(game.AnimationSpeed);
  if (!game.TapToSkip.empty()) values.TapToSkip = game.TapToSkip == "on";
  if (!game.ReducedMotion.empty()) values.ReducedMotion = game.ReducedMotion == "on";
  if (!game.LargeText.empty()) values.LargeText = game.LargeText == "on";
  if (!(values == saved)) ComfortSettings::Save(store, values);
  ComfortSettings::Apply(values);
}

// Checks between the game's options and the engine's; "" when they are consistent.
std::string ValidateGameOptions(const AppOptions& options, GameOptions& game) {
  if (game.Wins > 0 && game.Autoplay.empty()) return "--wins counts the autoplay's wins; add --autoplay";
  if (game.Boosters && game.Autoplay.empty()) return "--boosters lets the autoplay use boosters; add --autoplay";
  for (const std::string& request : game.ShotOn)
    if (std::string problem = game.Shots.Add(request); !problem.empty()) return "--shot-on: " + problem;
  if (options.Headless && !game.Shots.Empty()) return "--shot-on needs a window; drop --headless";
  if (!game.Gallery.empty() && options.Headless) return "--gallery draws with a window; drop --headless";
  if (!game.Gallery.empty() && (!game.LevelFile.empty() || !game.Autoplay.empty()))
    return "--gallery writes its sheet and quits; drop --level and --autoplay";
  return "";
}

// The game's look while it loads: the loading screen's and the curtain's background.
constexpr std::array<float, 4> LoadingColor{0.09f, 0.25f, 0.27f, 1.f};

// Everything the game needs before its first frame of play: the save, the settings and the
// scene. Runs behind the window's loading look; bad settings stop the run as bad content.
void Load(const AppOptions& options, GameOptions& game, World& world, ObjectRef<AutoplayBot>& bot) {
  const std::string& levelFile = game.LevelFile;
  // A level played on its own keeps its progress to itself, every booster unlocked: the
  // player's save stays as it is, unless a save folder is named for it.
  const bool ownProgress = !levelFile.empty() && options.SaveDir.empty();
  PreferenceStore::SetInstance(ownProgress ? PreferenceStore::InMemory() : PreferenceStore::Open(options.SaveDir));
  ApplyComfortSettings(game);

  // The game cannot run without its settings: report the bad file and stop.
  std::string contentError;
  if (!SettingsFacade::LoadOrError(contentError)) throw SettingsError(contentError);

  // --level FILE: that level straight away; else the whole game.
  if (levelFile.empty())
    BootScene::Build(world);
  else
    GameScene::BuildForLevel(world, levelFile, ownProgress);
  GameScene::MeasureStartup(kProcessStart);

  if (auto strategy = AutoplayBot::ParseStrategy(game.Autoplay)) {
    GameObject& botObject = world.Create("Autoplay");
    world.KeepAcrossScenes(botObject);  // it plays on in the game scene the boot scene loads
    bot = &botObject.AddComponent<AutoplayBot>();
    bot->SetStrategy(*strategy);
    bot->SetWinsToQuit(static_cast<int32_t>(game.Wins));
    bot->SetUseBoosters(game.Boosters);
    bot->SetHold([&game] { return game.Shots.Waiting(StateShots::CurrentScreen()); });
    bot->SetSettingsWanted([&game] { return game.Shots.Waiting("Settings"); });
    bot->SetBoosterHintWanted([&game] { return game.Shots.Waiting("BoosterHint"); });
  }
  if (!game.Shots.Empty()) {
    game.Shots.Install();
    // An autoplay run that counts no wins ends once its pictures are taken.
    if (bot && game.Wins == 0)
      MainLoop::AddHook(FrameStage::EndFrame, [&game](const FrameInfo&) {
        if (game.Shots.AllWritten()) MainLoop::RequestQuit();
      });
  }
}

int Play(const AppOptions& options, GameOptions& game) {
  if (options.Seed)
    Random::Seed(*options.Seed);
  else
    Random::SeedFromClock();
  SoundSetup::Seed(options.Seed);
  CheatsPanel::SetEnabled(game.Cheats || CheatsPanel::DebugBuild(), game.CheatsOpen);
  World world;
  EngineSetup::Install();
  ObjectRef<AutoplayBot> bot;
  LoopOptions loop = options.ToLoopOptions("Mintfall");
  loop.LoadingColor = LoadingColor;
  int status = MainLoop::Run(loop, [&] { Load(options, game, world, bot); });
  if (status == kExitOk && (game.Shots.Failed() || (bot && bot->Failed()))) status = kExitFailure;
  return status;
}

int WriteGallery(const std::string& path) {
  std::string contentError;
  if (!SettingsFacade::LoadOrError(contentError)) {
    std::fprintf(stderr, "%s\n", contentError.c_str());
    return kExitContent;
  }
  return CoinGallery::Write(path);
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetProgramName("mintfall");
  MainLoop::CatchStopSignals();
  AppOptions options;
  CommandLine line("mintfall");
  options.Register(line);
  // Game options join the table here, one line each.
  GameOptions game;
  line.String("--level", "FILE", "play this level file at once (instead of the game)", game.LevelFile);
  line.Choice("--autoplay", {"greedy", "random"}, "let a bot play the game through the real input path", game.Autoplay);
  line.Flag("--boosters", "with --autoplay: the bot uses a booster whenever one would advance the goals", game.Boosters);
  line.Int("--wins", "N", "with --autoplay: quit with status 0 after the N-th won level", game.Wins, 1, INT32_MAX);
  line.StringList("--shot-on", "STATE=FILE",
                  "PNG of the screen one second after the UI first stays in STATE (Start, ActionPhase, Lose, "
                  "Finish, Settings: the settings window, which the autoplay opens in play, BoosterHint: the hint "
                  "of a booster the autoplay selects, or a tutorial stage: Tutorial1 is the first stage of "
                  "Tutorial 1, Tutorial1.2 its second); repeatable; needs a window",
                  game.ShotOn);
  line.Choice("--animation-speed", {"1", "1.5", "2"}, "how fast the field and screens animate (saved)",
              game.AnimationSpeed);
  line.Choice("--tap-to-skip", {"on", "off"}, "a tap ends the win count-up and the screens' pauses (saved)",
              game.TapToSkip);
  line.Choice("--reduced-motion", {"on", "off"}, "no shakes and no camera sway (saved)", game.ReducedMotion);
  line.Choice("--large-text", {"on", "off"}, "every interface text a quarter larger (saved)", game.LargeText);
  line.Flag("--cheats", "the testers' cheats panel, opened by its button at the left edge (always on in a debug build)",
            game.Cheats);
  line.Flag("--cheats-open", "--cheats with the panel open from the start, on its General tab", game.CheatsOpen);
  line.String("--gallery", "FILE", "write a PNG review sheet of every coin kind and obstacle, then quit", game.Gallery);
  Localization::AddOptions(line);
  Trace::AddOptions(line);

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
  if (std::string problem = ValidateGameOptions(options, game); !problem.empty()) return UsageError(line, problem);
  if (!options.ContentDir.empty()) {
    if (!IsFolder(options.ContentDir))
      return UsageError(line, fmt::format("--content: '{}' is not a folder", options.ContentDir));
    Resources::SetRoot(options.ContentDir);
  }
  LevelFile::RegisterContentCheck();
  LevelCatalogue::RegisterContentCheck();
  AudioContentCheck::Register();
  LoadingScreenDesign::RegisterContentCheck();
  RoadMapDesign::RegisterContentCheck();
  TrophyRoadDesign::RegisterContentCheck();
  MediaContentCheck::Register();
  if (options.CheckContent) return CheckContent(*options.CheckContent, std::cout, std::cerr);
  if (std::string problem = Trace::OpenRequested(); !problem.empty()) return UsageError(line, problem);

  int status = kExitOk;
  try {
    status = game.Gallery.empty() ? Play(options, game) : WriteGallery(game.Gallery);
  } catch (const SettingsError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = kExitContent;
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
