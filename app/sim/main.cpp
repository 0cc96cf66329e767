// mintfall-sim: the headless rules runner. Plays a scenario's taps, or many games of a
// level with a bot, through the game's own code; prints JSON. Exit status: 0 success,
// 2 usage or input error (one line on stderr). See docs/levels.md, "Simulator".
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/platform/CommandLine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/platform/Trace.hpp"
#include "game/audio/SoundService.hpp"
#include "game/sim/SimRunner.hpp"

using namespace mf;

int main(int argc, char** argv) {
  Log::SetProgramName("mintfall-sim");
  std::string scenario, level, bot = "greedy", content;
  // Kept optional to tell "not given" from a given 0: a scenario receives it as it is, while a
  // bot's games fall back to seed 1.
  std::optional<uint64_t> seed;
  int64_t games = 1;
  bool help = false, version = false, timing = false, rulesOnly = false, boosters = false;
  CommandLine line("mintfall-sim");
  line.Flag("--help", "show this help", help);
  line.Flag("--version", "print the version", version);
  line.String("--scenario", "FILE", "play the taps of a scenario file", scenario);
  line.String("--level", "FILE", "play games of a level file with a bot", level);
  // The upper bound also keeps the later casts to int lossless.
  line.Int("--games", "K", "how many games to play (with --level)", games, 1, 100000);
  line.Choice("--bot", {"greedy", "random", "lookahead"}, "how the bot picks its taps (with --level)", bot);
  line.Flag("--boosters", "the bot may use boosters; each game starts with their initial stock and no coins (with --level)",
            boosters);
  line.Flag("--rules-only", "play the games on the rules alone, without the presentation (with --level)", rulesOnly);
  line.Unsigned("--seed", "N", "seed of the random generator", seed);
  line.Flag("--timing", "turns_per_second on the machine's clock (output then differs between runs)", timing);
  line.String("--content", "DIR", "content folder (default: the game's assets)", content);
  Trace::AddOptions(line);

  // Prints the problem and the usage on one line and yields the exit status, so each check below
  // can return its result directly.
  auto usage = [&](const std::string& problem) {
    std::fprintf(stderr, "mintfall-sim: %s (%s)\n", problem.c_str(), line.UsageLine().c_str());
    return 2;
  };
  if (auto parsed = line.Parse(argc, argv); !parsed.Ok) return usage(parsed.Error);
  // Help and version are answered before the checks on the other options, so they work without a
  // scenario or level.
  if (help) {
    std::fputs(line.HelpText().c_str(), stdout);
    return 0;
  }
  if (version) {
    std::printf("mintfall-sim %s\n", MINTFALL_VERSION);
    return 0;
  }
  // The two are equal when both are missing and also when both are given; exactly one must be
  // named.
  if (scenario.empty() == level.empty()) return usage("give either --scenario FILE or --level FILE");
  if (!content.empty()) {
    std::error_code ec;
    // With an error_code the test reports a bad path as false instead of throwing, so it ends as a
    // usage error.
    if (!std::filesystem::is_directory(content, ec)) return usage("--content: '" + content + "' is not a folder");
    Resources::SetRoot(content);
  }
  if (std::string problem = Trace::OpenRequested(); !problem.empty()) return usage(problem);
  if (rulesOnly && !scenario.empty()) return usage("--rules-only plays games of a --level, not a scenario");
  if (boosters && !scenario.empty()) return usage("--boosters is for the bot's games of a --level; a scenario names its own");
  // The simulator is silent on purpose.
  SoundService::ConnectSilence();
  // The runner's result becomes the exit status. The bot, the number of games and the timing flag
  // play no part in a scenario.
  if (!scenario.empty()) return SimRunner::RunScenario(scenario, seed, std::cout, std::cerr);
  // Both kinds of level run take the same arguments; only the presentation is left out here.
  if (rulesOnly)
    return SimRunner::RunRulesGames(level, static_cast<int>(games), bot, seed.value_or(1), std::cout, std::cerr,
                                    timing, boosters);
  return SimRunner::RunGames(level, static_cast<int>(games), bot, seed.value_or(1), std::cout, std::cerr, timing,
                             boosters);
}
