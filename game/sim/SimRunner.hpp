#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mf {

class LevelSession;
class PlayingField;
struct LevelFile;

// The headless rules runner behind mintfall-sim: levels are played through the very same
// code as in the window (taps are pointer presses through the per-frame handling, every
// presentation runs), on virtual clocks stepped at 1/60 s, as fast as the machine allows.
// Output is JSON on `out`; bad input is one line on `err` and status 2.
class SimRunner {
public:
  // Plays the taps of a scenario file (see docs/levels.md). `seed` overrides the file's.
  static int RunScenario(const std::string& scenarioPath, std::optional<uint64_t> seed, std::ostream& out,
                         std::ostream& err);
  // Plays `games` games of a level with a bot; game k (from 0) uses
  // seed + k. turns_per_second is the pace on the game clock, or with `wallClockPace` on the
  // machine's clock (which differs from run to run).
  // `bot` is "greedy", "random" or "lookahead" (the planner, which also reports the median
  // moves of its won games, the level's par).
  // With `boosters` the bot may use them (RulesBots::Booster decides); every game starts
  // with each booster's initial stock, no coins and every booster unlocked, and the output
  // says "boosters": true and how many uses were made.
  static int RunGames(const std::string& levelPath, int games, const std::string& bot, uint64_t seed, std::ostream& out,
                      std::ostream& err, bool wallClockPace = false, bool boosters = false);
  // The same games on the rules alone: no scene, no presentation, no clock. They differ
  // from the presented ones only where the presentation draws from the generator too (idle
  // sparks and jumps), so win rates agree within sampling noise. The pace is printed only
  // with `wallClockPace`.
  static int RunRulesGames(const std::string& levelPath, int games, const std::string& bot, uint64_t seed,
                           std::ostream& out, std::ostream& err, bool wallClockPace = false, bool boosters = false);

  // [SECTION] Building blocks (also used by tests and benchmarks)
  // Opens the headless main loop once per process, wired as the game wires it (EngineSetup):
  // fixed steps of 1/60 s, null audio, the UI taking the presses that land on it. Tests may
  // ask for another step; the loop is then reopened with it, and later calls keep it.
  static void OpenLoop(std::optional<double> fixedStep = std::nullopt);
  // A fresh run: empty schedulers, clocks at zero, the generator seeded.
  static void ResetRun(uint64_t seed);
  static void Frame();
  // Frames until `done` or `seconds` of game time have passed; true when `done` held.
  static bool RunUntil(const std::function<bool()>& done, double seconds);
  // Waits for the field to take taps (false when the level ended or never became ready).
  static bool WaitUntilReady(LevelSession& session);
  // A press at the slot's screen point, then frames until the turn has played out (or the
  // level has ended, then 5 s more). Returns whether the press started a merging turn.
  struct TapResult {
    bool Merged = false;
    const class CoinData* Evolved = nullptr;
  };
  // Without `settle` it returns right after the press (the turn goes on).
  static TapResult Tap(LevelSession& session, int x, int y, bool settle = true);
  // The touch of a selected booster on the slot, then frames until its use has played out.
  // Returns what it charged: "use", "coins", or null when it was ignored or refused.
  static nlohmann::ordered_json BoosterTouch(LevelSession& session, int x, int y);
  // The greedy bot's choice: the clickable slot gathering most coins, ties by slot order
  // (x, then y). Nothing when no slot is clickable.
  static std::optional<std::pair<int, int>> GreedyChoice(LevelSession& session);
  static std::optional<std::pair<int, int>> RandomChoice(LevelSession& session);
  // The same choices on any field (the game's autoplay bot).
  static std::optional<std::pair<int, int>> GreedyChoice(const PlayingField& field);
  static std::optional<std::pair<int, int>> RandomChoice(const PlayingField& field);
};

}  // namespace mf
