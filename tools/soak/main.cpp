// mintfall-soak: plays the shipped levels turn after turn with the simulator's bots and checks
// the field after every turn. Run it under the sanitizer build (`make soak`):
//   mintfall-soak [--turns N] [--seed N]
// Invariants: every coin sits in exactly one stack and every live coin is in one (none lost,
// none duplicated); the obstacle counts equal a recount of the field; every turn ends; the
// moves left never drop below 0 unless they are unlimited. The first breach prints one line
// and ends the run with status 1.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/Coin.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/CoinPool.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/sim/LevelSession.hpp"
#include "game/sim/SimRunner.hpp"

using namespace mf;
namespace fs = std::filesystem;

namespace {

// The first broken invariant after a turn, or "".
std::string Breach(World& world, LevelSession& session, bool movesUnlimited) {
  PlayingField& field = session.Field();
  std::set<const Coin*> stacked;
  for (const auto& [coords, stack] : field.CoordsToCoins()) {
    for (const auto& ref : stack) {
      const Coin* coin = ref.Get();
      if (!coin) return fmt::format("the stack at [{}, {}] holds a destroyed coin", coords.x, coords.y);
      if (!stacked.insert(coin).second)
        return fmt::format("a coin sits twice in the stacks (again at [{}, {}])", coords.x, coords.y);
    }
  }
  // Spare pieces waiting in the field's pool are no coins of the field.
  size_t live = 0;
  for (Scene* scene : world.Scenes())
    for (GameObject* root : scene->Roots())
      for (const Coin* coin : root->GetComponentsInChildren<Coin>(true))
        live += coin->Owner().GetComponentInParent<CoinPool>() == nullptr;
  if (live != stacked.size()) return fmt::format("{} coins live but {} are in stacks", live, stacked.size());

  const auto counted = field.ObstaclesToAmountOnField();
  field.RecalculateObstacles();
  auto drop = [](std::map<ObstacleType, int32_t> m) {
    std::erase_if(m, [](auto& e) { return e.second == 0; });
    return m;
  };
  if (drop(counted) != drop(field.ObstaclesToAmountOnField())) return "the obstacle counts differ from a recount";

  if (!session.Over() && !session.Settled()) return "the turn did not end";
  if (!movesUnlimited && session.Tracker().MovesLeft() < 0)
    return fmt::format("{} moves left", session.Tracker().MovesLeft());
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetProgramName("mintfall-soak");
  int64_t turns = 10000, seed = 1;
  CommandLine line("mintfall-soak");
  line.Int("--turns", "N", "bot turns to play in all (default 10000)", turns, 1, 100000000);
  line.Int("--seed", "N", "seed of the first game; game k uses seed + k (default 1)", seed, 0, INT64_MAX);
  if (auto parsed = line.Parse(argc, argv); !parsed.Ok) {
    std::fprintf(stderr, "mintfall-soak: %s (%s)\n", parsed.Error.c_str(), line.UsageLine().c_str());
    return 2;
  }
  std::string error;
  if (!SettingsFacade::LoadOrError(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::vector<LevelFile> levels;
  try {
    for (const std::string& path : ContentDatabase::Instance().List("levels")) {
      const fs::path file = Resources::Root() / Resources::FileName(path);
      if (file.filename() == "catalogue.json") continue;
      levels.push_back(LevelFile::Load(file, ContentDatabase::Instance()));
    }
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  if (levels.empty()) {
    std::fprintf(stderr, "mintfall-soak: no level under %s/levels\n", Resources::Root().c_str());
    return 2;
  }

  SimRunner::OpenLoop();
  int64_t played = 0, games = 0, wins = 0;
  for (int64_t game = 0; played < turns; ++game) {
    const LevelFile& level = levels[static_cast<size_t>(game) % levels.size()];
    const bool greedy = (game / static_cast<int64_t>(levels.size())) % 2 == 0;
    SimRunner::ResetRun(static_cast<uint64_t>(seed + game));
    {
      World world;
      LevelSession session(world, level, LevelSession::Interface::PlayHud);
      const bool unlimited = level.Moves < 0 || level.MovesUnlimited || !level.MovesEnabled;
      for (int turn = 0; turn < 400 && played < turns; ++turn) {
        if (!SimRunner::WaitUntilReady(session)) break;
        auto choice = greedy ? SimRunner::GreedyChoice(session) : SimRunner::RandomChoice(session);
        if (!choice) break;
        SimRunner::Tap(session, choice->first, choice->second);
        ++played;
        if (std::string breach = Breach(world, session, unlimited); !breach.empty()) {
          std::fprintf(stderr, "mintfall-soak: %s, game %lld (seed %lld), turn %d: %s\n", level.Name.c_str(),
                       static_cast<long long>(game + 1), static_cast<long long>(seed + game), turn + 1, breach.c_str());
          return 1;
        }
      }
      wins += session.Won();
      ++games;
      Scheduler::Get().Clear();
      TweenManager::Get().Clear();
    }
  }
  std::printf("mintfall-soak: %lld turns in %lld games (%lld won), every invariant held\n",
              static_cast<long long>(played), static_cast<long long>(games), static_cast<long long>(wins));
  return 0;
}
