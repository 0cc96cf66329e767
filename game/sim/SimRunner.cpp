/*
 * Plays match levels without a window, from a scripted list of actions or with a bot, and prints
 * the outcome as JSON. Input is loaded and checked first; then RunScenario and RunGames open the
 * shared main loop, reset the global clocks, schedulers and generator, and build a World and
 * LevelSession for the play. Taps and booster touches are injected as pointer presses and followed
 * by frames until the field is at rest or the level is over. RunRulesGames skips the loop and the
 * session and applies the rules directly to a FieldState. As the reset state is global, runs must
 * follow one another, never overlap.
 */
#include "game/sim/SimRunner.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/content/BoostersCollection.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/UniqueCoinsCollection.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/GameRandom.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/rules/FieldBoosters.hpp"
#include "game/rules/FieldSpawning.hpp"
#include "game/rules/FieldTurn.hpp"
#include "game/scenes/EngineSetup.hpp"
#include "game/sim/LevelSession.hpp"
#include "game/sim/LookaheadBot.hpp"
#include "game/sim/RulesBots.hpp"
#include "game/sim/RulesLevel.hpp"
#include "game/sim/SimReport.hpp"
#include "game/ui/UIBoosters.hpp"

namespace mf {

namespace {

using Json = SimReport::Json;
// These limits count seconds of game time, not of the machine's clock. At 1/60 s a step, 60 s are
// about 3600 frames, however fast those are computed.
constexpr double ReadyTimeout = 60.0;    // appearance and spawn delay take a few seconds
constexpr double SettleTimeout = 120.0;  // a turn with many refill passes still settles well within this
// Game time still played once a level is over, so that what the last turn set off can finish and
// report.
constexpr double AfterEnd = 5.0;
// Counts passes of the turn loop, so booster uses and taps that merge nothing use it up as well as
// real moves.
constexpr int MaxTurnsPerGame = 400;

nlohmann::json ReadFile(const std::filesystem::path& path, const std::string& name) {
  return Resources::LoadFile(path, name);
}

// The shipped settings every field flow reads; false (and the one line on `err`) when they
// cannot be loaded, so bad content ends the run with status 2 instead of an assert.
bool SettingsLoad(std::ostream& err) {
  std::string error;
  if (SettingsFacade::LoadOrError(error)) return true;
  err << error << '\n';
  return false;
}

// Null when no settings are loaded. RunRulesGames hands the result to RulesLevel::FromLevel after
// SettingsLoad has succeeded.
const CoinData* BarrelShard() {
  const SettingsFacade* facade = SettingsFacade::Instance();
  return facade ? facade->UniqueCoinsCollection().BarrelShardCoin() : nullptr;
}

// A relative path is tried beside the scenario file first and otherwise left as given, which means
// relative to the working directory. For a scenario in "scenarios", the level "levels/3.json" is
// looked for as "scenarios/levels/3.json", then as "levels/3.json".
std::filesystem::path Resolve(const std::filesystem::path& relativeTo, const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  std::filesystem::path beside = relativeTo / p;
  return std::filesystem::exists(beside) ? beside : p;
}

}  // namespace

// [SECTION] Frames

void SimRunner::OpenLoop(std::optional<double> fixedStep) {
  // Without a requested step any open loop will do, whatever its step, which is how a step chosen
  // by a test survives later calls. With one, the loop is kept only if its step is exactly equal.
  if (MainLoop::IsOpen() && (!fixedStep || MainLoop::Options().FixedStep == *fixedStep)) return;
  EngineSetup::Install();
  LoopOptions options;
  options.Title = "mintfall-sim";
  options.Headless = true;
  options.FixedStep = fixedStep.value_or(1.0 / 60.0);
  options.Width = LevelSession::ScreenWidth;
  options.Height = LevelSession::ScreenHeight;
  MainLoop::Open(options);
  FieldPieces::RegisterTemplates();
}

// Schedulers, tweens, clocks, input and generator are process-wide, so whatever the last run left
// there would leak into the next. Call this before building the session, since its field must
// already draw from the new seed. Saved progress is not touched here; callers replace the
// PreferenceStore themselves.
void SimRunner::ResetRun(uint64_t seed) {
  Scheduler::Get().Clear();
  TweenManager::Get().Clear();
  Time::Reset();
  Input::Reset();
  Random::Seed(seed);
}

void SimRunner::Frame() { MainLoop::RunFrame(); }

// The condition is tested before the time, so one that already holds costs no frame, and one that
// comes true on the very last frame still counts as success. The limit is relative to the game
// time at the call.
bool SimRunner::RunUntil(const std::function<bool()>& done, double seconds) {
  const double end = Time::GameTime() + seconds;
  while (!done()) {
    if (Time::GameTime() >= end) return false;
    Frame();
  }
  return true;
}

// The wait also ends on a timeout or the end of the level, so its result says too little and the
// session is asked again. A level that is over counts as not ready even if the field would take a
// tap.
bool SimRunner::WaitUntilReady(LevelSession& session) {
  RunUntil([&] { return session.ReadyForTap() || session.Over(); }, ReadyTimeout);
  return session.ReadyForTap() && !session.Over();
}

// The two handlers fill the result while frames run, so they must be subscribed before the press
// goes in. With `settle` false the result holds only what was reported within the two frames of
// the press; the evolution, known when the turn settles, is then normally still null.
SimRunner::TapResult SimRunner::Tap(LevelSession& session, int x, int y, bool settle) {
  TapResult result;
  // A merge is known when it starts; the evolution when the turn has settled, which a turn
  // that wins the level may not have done within the time given after the end.
  Subscription performed = session.Field().TurnPerformed.Subscribe([&] { result.Merged = true; });
  Subscription report = session.Field().TurnSettled.Subscribe([&](const PlayingField::TurnReport& r) {
    result.Merged = result.Merged || r.Merged;
    result.Evolved = r.Evolved;
  });
  const glm::vec2 at = session.ScreenPointOf({x, y});
  // The press is only handed in here; the frames below process it. The screen point is worked out
  // anew for each tap.
  Input::InjectPress(at.x, at.y);
  Frame();  // the press
  Frame();  // the release
  if (!settle) return result;
  // Over is a way out of its own, because a level that has ended may not report a settled field.
  RunUntil([&] { return session.Settled() || session.Over(); }, SettleTimeout);
  // The condition never holds, so this simply runs the full five seconds, about 300 frames at 1/60
  // s, and the false it returns is ignored. A late TurnSettled can still fill in the evolution.
  if (session.Over()) RunUntil([] { return false; }, AfterEnd);
  return result;
}

// A booster has to be selected already; callers press its button or find one selected. The answer
// starts as null and changes only when BoosterCharged carries a charge, so null covers a missing
// panel as well as a touch that had no effect. RunGames counts uses by testing for that null.
nlohmann::ordered_json SimRunner::BoosterTouch(LevelSession& session, int x, int y) {
  Json charged = nullptr;
  UIBoosters* panel = session.Boosters();
  if (!panel) return charged;
  Subscription charge = panel->BoosterCharged.Subscribe([&](BoosterType, std::optional<UIBoosters::Charge> c) {
    if (c) charged = *c == UIBoosters::Charge::Use ? "use" : "coins";
  });
  const glm::vec2 at = session.ScreenPointOf({x, y});
  Input::InjectPress(at.x, at.y);
  Frame();  // the press
  Frame();  // the release
  // The hammer's flight or the coin's drop, then the field's flow until its refill ended.
  RunUntil([&] { return (!panel->UseRunning() && session.Settled()) || session.Over(); }, SettleTimeout);
  if (session.Over()) RunUntil([] { return false; }, AfterEnd);
  return charged;
}

std::optional<std::pair<int, int>> SimRunner::GreedyChoice(LevelSession& session) {
  return GreedyChoice(session.Field());
}

std::optional<std::pair<int, int>> SimRunner::RandomChoice(LevelSession& session) {
  return RandomChoice(session.Field());
}

// Works on the rules' view of the field, so the presented game and the rules-only games share one
// greedy logic. An empty pick is passed on as nothing, which RunGames takes as a dead end.
std::optional<std::pair<int, int>> SimRunner::GreedyChoice(const PlayingField& field) {
  const std::optional<GridCoords> pick = RulesBots::Greedy(field.RulesState());
  if (!pick) return std::nullopt;
  return std::make_pair(pick->x, pick->y);
}

std::optional<std::pair<int, int>> SimRunner::RandomChoice(const PlayingField& field) {
  GameRandom random;
  const std::optional<GridCoords> pick = RulesBots::Random(field.RulesState(), random);
  if (!pick) return std::nullopt;
  return std::make_pair(pick->x, pick->y);
}

// [SECTION] Scenarios

namespace {

// One action of a scenario: a tap, a press on a booster's button, or both in one step.
struct ScenarioAction {
  // Tap is the default because the parser sets a kind only for the other two.
  enum class Kind { Tap, Select, Booster } What = Kind::Tap;
  GridCoords At{0, 0};
  // Stays None for a plain tap, which is how the parser knows to skip the unlock check.
  BoosterType Booster = BoosterType::None;
  bool Settle = true;  // a tap with "settle": false lets the next action come during its turn
};

// The one list of spellings, read in both directions: ReadBooster turns a name into a type and
// NameOf turns it back for the report.
constexpr std::pair<std::string_view, BoosterType> BoosterNames[] = {
    {"Booster_1", BoosterType::Booster_1}, {"Booster_2", BoosterType::Booster_2}, {"Booster_3", BoosterType::Booster_3}};

std::string_view NameOf(BoosterType type) {
  for (const auto& [name, value] : BoosterNames)
    if (value == type) return name;
  return "None";
}

// A value that is not a string and a string that is no known name end at the same Fail. It does
// not return, which is why no value follows it.
BoosterType ReadBooster(const JsonReader& r) {
  if (r.IsString())
    for (const auto& [name, value] : BoosterNames)
      if (r.As<std::string>() == name) return value;
  r.Fail("a booster name: Booster_1, Booster_2 or Booster_3");
}

// Checks the coordinates against the level, so the level must have been read first. On a 7 x 8
// field [6, 7] is the last slot, while [7, 0] fails.
GridCoords ReadCoords(const JsonReader& r, const LevelFile& level) {
  r.ExpectArray();
  const std::string where = "grid coordinates [x, y] inside the " + std::to_string(level.Field.Columns) + " x " +
                            std::to_string(level.Field.Rows) + " field";
  // The size is tested first so that At is not asked for a missing element. A number written as
  // 3.0 is a float to the JSON library and is refused, though 3 passes.
  if (r.Size() != 2 || !r.At(0).Json().is_number_integer() || !r.At(1).Json().is_number_integer()) r.Fail(where);
  // Read as 64 bits so that a value too big for an int reaches the range check as it is, instead
  // of being cut down to one that might fit. After the check the narrowing loses nothing.
  const int64_t x = r.At(0).As<int64_t>();
  const int64_t y = r.At(1).As<int64_t>();
  if (x < 0 || y < 0 || x >= level.Field.Columns || y >= level.Field.Rows) r.Fail(where);
  return {static_cast<int>(x), static_cast<int>(y)};
}

// The saved keys a scenario may give, as the game stores them: the level index and the
// booster uses never below 0, coins as given, switches as 1 or 0.
constexpr const char* SaveKeys[] = {
    PlayerProgressManager::LevelKey,           PlayerProgressManager::CoinsKey,
    PlayerProgressManager::HapticEnabledKey,   PlayerProgressManager::SoundEnabledKey,
    PlayerProgressManager::UpgradeElementKey,  PlayerProgressManager::ReachedGoalsTutorialKey,
    PlayerProgressManager::Booster1UsesKey,    PlayerProgressManager::Booster2UsesKey,
    PlayerProgressManager::Booster3UsesKey};

// Brings a scenario's value into the form the file promises to store: a Level of -3 becomes 0,
// SoundEnabled 2 becomes 0 since only 1 means on, and Coins -5 stays -5.
int32_t StoredValue(const std::string& key, int32_t value) {
  const std::string_view k = key;
  if (k == PlayerProgressManager::LevelKey || k == PlayerProgressManager::Booster1UsesKey ||
      k == PlayerProgressManager::Booster2UsesKey || k == PlayerProgressManager::Booster3UsesKey)
    return std::max(value, 0);
  if (k == PlayerProgressManager::HapticEnabledKey || k == PlayerProgressManager::SoundEnabledKey ||
      k == PlayerProgressManager::ReachedGoalsTutorialKey)
    return value == 1 ? 1 : 0;
  return value;
}

// Returns values already passed through StoredValue, so the unlock check, the store and the report
// all work with the same numbers. An unknown key is reported at the save object, a bad value at
// the value itself.
std::vector<std::pair<std::string, int32_t>> ReadSave(const JsonReader& r) {
  r.ExpectObject();
  std::vector<std::pair<std::string, int32_t>> save;
  for (const std::string& key : r.Keys()) {
    const bool known = std::any_of(std::begin(SaveKeys), std::end(SaveKeys), [&](const char* k) { return key == k; });
    if (!known) r.Fail(key, "one of the saved keys Level, Coins, HapticEnabled, SoundEnabled, UpgradeElement, "
                            "ReachedGoalsTutorial, Booster1Uses, Booster2Uses, Booster3Uses");
    const JsonReader value = r.Child(key);
    if (!value.Json().is_number_integer()) value.Fail("a 32-bit integer");
    const int64_t v = value.As<int64_t>();
    // Must come before the narrowing: 2147483648 is refused here rather than wrapping to a
    // negative number.
    if (v < INT32_MIN || v > INT32_MAX) value.Fail("a 32-bit integer");
    save.emplace_back(key, StoredValue(key, static_cast<int32_t>(v)));
  }
  return save;
}

// Every booster unlocked: the highest level index any of them waits for.
int32_t HighestUnlockLevelIndex() {
  // With unlock levels of 3, 7 and 5 this gives 7. It is 0 when there are no settings or no
  // boosters.
  int32_t highest = 0;
  if (const SettingsFacade* facade = SettingsFacade::Instance())
    for (const BoosterData& data : facade->BoostersCollection().BoostersData())
      highest = std::max(highest, data.UnlockLevelIndex());
  return highest;
}

// Reports progress as it stands after play, not as the scenario gave it: level, coins and booster
// uses come from the live manager. Other given keys are read back from the store, with the given
// value as the fallback. Without a manager the object stays empty, so RunScenario calls this while
// its session still exists.
Json SaveReport(const std::vector<std::pair<std::string, int32_t>>& given) {
  const PreferenceStore& store = PreferenceStore::Instance();
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  Json save = Json::object();
  if (!progress) return save;
  save[PlayerProgressManager::LevelKey] = progress->LevelIndex();
  save[PlayerProgressManager::CoinsKey] = progress->Coins();
  save[PlayerProgressManager::Booster1UsesKey] = progress->Booster1Uses();
  save[PlayerProgressManager::Booster2UsesKey] = progress->Booster2Uses();
  save[PlayerProgressManager::Booster3UsesKey] = progress->Booster3Uses();
  // Keys already written above are skipped, so a given Coins cannot replace the amount left after
  // play.
  for (const auto& [key, value] : given)
    if (!save.contains(key)) save[key] = store.GetInt(key.c_str(), value);
  return save;
}

}  // namespace

// Everything in the file is read and checked before the progress store is replaced or a frame
// runs. A content error therefore prints nothing on `out` and leaves the store as it was.
int SimRunner::RunScenario(const std::string& scenarioPath, std::optional<uint64_t> seed, std::ostream& out,
                           std::ostream& err) {
  LevelFile level;
  std::vector<ScenarioAction> actions;
  std::vector<std::pair<std::string, int32_t>> save;
  // Kept apart from `save`, because a scenario may give an empty "save" object and still expect
  // the progress in its output.
  bool hasSave = false;
  bool hasBoosters = false;
  uint64_t runSeed = 1;
  // Has to succeed before the parsing below, which uses the settings instance without a null check
  // to look up the boosters.
  if (!SettingsLoad(err)) return 2;
  try {
    ContentDatabase& db = ContentDatabase::Instance();
    const nlohmann::json json = ReadFile(scenarioPath, scenarioPath);
    JsonReader r(json, scenarioPath);
    r.ExpectObject();
    const JsonReader levelField = r.Child("level");
    if (levelField.IsString()) {
      const std::filesystem::path dir = std::filesystem::path(scenarioPath).parent_path();
      level = LevelFile::Load(Resolve(dir, levelField.As<std::string>()), db);
    } else {
      level = db.Transaction([&] { return LevelFile::Read(levelField, db); });
      // A level written inside the scenario may have no name; it then takes the file's, so
      // "tests/ice.json" gives "ice".
      if (level.Name.empty()) level.Name = std::filesystem::path(scenarioPath).stem().string();
    }
    const int64_t fileSeed = r.Optional<int64_t>("seed", 1);
    // Checked even when the caller's seed will replace it, so a bad file fails either way. A
    // negative number would otherwise turn into a huge unsigned seed.
    if (fileSeed < 0) r.Fail("seed", "a seed of at least 0");
    runSeed = seed ? *seed : static_cast<uint64_t>(fileSeed);
    if (auto saveField = r.Find("save")) {
      save = ReadSave(*saveField);
      hasSave = true;
    }
    // Mirrors what the store will hold when play starts: the save's Level if given, else the index
    // that unlocks all boosters. The two must stay in step, or a scenario could pass this check
    // and find its booster locked.
    int32_t levelIndex = HighestUnlockLevelIndex();
    for (const auto& [key, value] : save)
      if (key == PlayerProgressManager::LevelKey) levelIndex = value;
    const BoostersCollection& boosters = SettingsFacade::Instance()->BoostersCollection();
    if (auto list = r.Find("actions")) {
      for (const JsonReader& action : list->Elements()) {
        action.ExpectObject();
        ScenarioAction a;
        // The field present decides the kind, with "select" tried first, then "booster", and a tap
        // assumed otherwise.
        if (action.Has("select")) {
          a.What = ScenarioAction::Kind::Select;
          a.Booster = ReadBooster(action.Child("select"));
        } else if (action.Has("booster")) {
          a.What = ScenarioAction::Kind::Booster;
          a.Booster = ReadBooster(action.Child("booster"));
          a.At = ReadCoords(action.Child("at"), level);
        } else {
          a.At = ReadCoords(action.Child("tap"), level);
          a.Settle = action.Optional<bool>("settle", true);
        }
        if (a.Booster != BoosterType::None) {
          hasBoosters = true;
          const BoosterData* data = boosters.Get(a.Booster);
          // Reaching the unlock index is enough: a booster that unlocks at 5 fails with a save at
          // level 4 and passes at 5. Without a Level in the save the check passes for all of them.
          if (data && levelIndex < data->UnlockLevelIndex())
            action.Fail(a.What == ScenarioAction::Kind::Select ? "select" : "booster",
                        "a booster unlocked at the save's level index " + std::to_string(levelIndex) + " (" +
                            std::string(NameOf(a.Booster)) + " unlocks at " +
                            std::to_string(data->UnlockLevelIndex()) + ")");
        }
        // Comes last, after the fields that belong to this kind of action have been asked for.
        action.RejectUnknownFields();
        actions.push_back(a);
      }
    }
    r.RejectUnknownFields();
  } catch (const ContentError& error) {
    err << error.what() << '\n';
    return 2;
  }

  // The scenario's own progress, in memory: the keys it leaves out read their defaults,
  // but the level index defaults to every booster unlocked.
  PreferenceStore::SetInstance(PreferenceStore::InMemory());
  // Fetched after SetInstance, so that the writes go to the scenario's own store and not to the
  // one it replaced.
  PreferenceStore& store = PreferenceStore::Instance();
  // The default goes in first so that a Level from the save overwrites it.
  store.SetInt(PlayerProgressManager::LevelKey, HighestUnlockLevelIndex());
  for (const auto& [key, value] : save) store.SetInt(key.c_str(), value);

  OpenLoop();
  ResetRun(runSeed);
  Json turns = Json::array();
  Json result;
  {
    // The session is built on the world and declared after it, so it is destroyed first.
    World world;
    LevelSession session(world, level, LevelSession::Interface::PlayHud);
    // The result is not needed: the loop below looks at the session again before it acts.
    WaitUntilReady(session);
    // False only after a tap with "settle": false. The next action then skips the wait and lands
    // while that turn is still running.
    bool settled = true;
    for (const ScenarioAction& action : actions) {
      if (settled && !session.Over())
        RunUntil([&] { return session.ReadyForTap() || session.Over(); }, ReadyTimeout);
      Json turn;
      UIBoosters* panel = session.Boosters();
      // Read before the action, because a booster left selected by an earlier step turns a plain
      // tap into its use. Selecting Booster_1 and then tapping [2, 3] takes the booster branch and
      // reports "tap", "booster" and "charged".
      const BoosterType selected = panel ? panel->SelectedBooster() : BoosterType::None;
      if (action.What == ScenarioAction::Kind::Select) {
        turn["select"] = NameOf(action.Booster);
        turn["selected"] = panel && panel->PressButton(action.Booster);
        // One frame lets the press take effect. Marking the step as settled makes the next action
        // wait for the field again, even if an unsettled tap came before this one.
        Frame();
        settled = true;
      } else if (action.What == ScenarioAction::Kind::Booster || selected != BoosterType::None) {
        // A tap relies on the selection already made and presses no button; a booster action
        // presses its own first. A refused button or a missing panel leaves "charged" null without
        // touching the field.
        const bool pressed = action.What == ScenarioAction::Kind::Tap || (panel && panel->PressButton(action.Booster));
        const BoosterType used = action.What == ScenarioAction::Kind::Tap ? selected : action.Booster;
        if (action.What == ScenarioAction::Kind::Booster) {
          turn["booster"] = NameOf(used);
          turn["at"] = {action.At.x, action.At.y};
        } else {
          turn["tap"] = {action.At.x, action.At.y};
          turn["booster"] = NameOf(used);
        }
        turn["charged"] = pressed ? BoosterTouch(session, action.At.x, action.At.y) : Json(nullptr);
        turn["moves_left"] = session.Tracker().MovesLeft();
        settled = true;
      } else {
        const TapResult tap = Tap(session, action.At.x, action.At.y, action.Settle);
        turn["tap"] = {action.At.x, action.At.y};
        turn["merged"] = tap.Merged;
        // The coin's id, or null when nothing evolved or the turn was not waited for.
        turn["evolved"] = tap.Evolved ? Json(tap.Evolved->Id()) : Json(nullptr);
        turn["moves_left"] = session.Tracker().MovesLeft();
        settled = action.Settle;
      }
      turns.push_back(std::move(turn));
    }
    // When the last action did not wait, its turn is played out here, so that the goals, obstacles
    // and field below describe a finished state.
    if (!settled) RunUntil([&] { return session.Settled() || session.Over(); }, SettleTimeout);
    result["won"] = session.Won();
    result["lost"] = session.Lost();
    result["moves_left"] = session.Tracker().MovesLeft();
    result["goals"] = SimReport::Goals(session.GetLevel());
    result["turns"] = std::move(turns);
    result["obstacles"] = SimReport::Obstacles(session.Field());
    result["field"] = SimReport::Field(session.Field());
    // Also printed when no save was given but an action names a booster, since using one changes
    // stock or coins.
    if (hasSave || hasBoosters) result["save"] = SaveReport(save);
    // Done while world and session are alive, so that no pending callback or tween outlasts the
    // objects it works on.
    Scheduler::Get().Clear();
    TweenManager::Get().Clear();
  }
  out << result.dump(2) << '\n';
  return 0;
}

// [SECTION] Bots

namespace {

// A fresh progress for one game: every booster unlocked, its initial stock, no coins.
void FreshBoosterProgress() {
  // A new store drops what the last game spent. Only the level index is written; stock and coins
  // read their defaults. It has to run before the session is built.
  PreferenceStore::SetInstance(PreferenceStore::InMemory());
  PreferenceStore::Instance().SetInt(PlayerProgressManager::LevelKey, HighestUnlockLevelIndex());
}

// Filled in the order of the settings' booster list, while RunRulesGames looks up by booster type,
// so that list must run Booster_1, Booster_2, Booster_3. Further entries are ignored and missing
// ones count as 0.
std::array<int32_t, 3> InitialStock() {
  std::array<int32_t, 3> uses{};
  if (const SettingsFacade* facade = SettingsFacade::Instance()) {
    const auto& data = facade->BoostersCollection().BoostersData();
    for (size_t i = 0; i < uses.size() && i < data.size(); ++i) uses[i] = data[i].InitAmount();
  }
  return uses;
}

}  // namespace

// Each game gets a fresh session and loops: wait for the field, try a booster if allowed,
// otherwise let the bot choose a tap. A `bot` that is neither "lookahead" nor "greedy" plays at
// random.
int SimRunner::RunGames(const std::string& levelPath, int games, const std::string& bot, uint64_t seed,
                        std::ostream& out, std::ostream& err, bool wallClockPace, bool boosters) {
  LevelFile level;
  if (!SettingsLoad(err)) return 2;
  try {
    level = LevelFile::Load(levelPath, ContentDatabase::Instance());
  } catch (const ContentError& error) {
    err << error.what() << '\n';
    return 2;
  }
  const bool lookahead = bot == "lookahead";
  OpenLoop();
  // Started after the loop is open, so that setup does not count as playing time.
  const auto wallStart = std::chrono::steady_clock::now();
  int wins = 0;
  int64_t turnsPlayed = 0;
  int64_t boosterUses = 0;
  double gameSeconds = 0;
  std::vector<int> movesUsed;
  std::vector<int> movesToWin;
  for (int game = 0; game < games; ++game) {
    // With seed 10, three games use 10, 11 and 12; the message about a stopped game names this
    // number.
    const uint64_t gameSeed = seed + static_cast<uint64_t>(game);
    ResetRun(gameSeed);
    // Made anew for each game, so that the planning of one cannot affect the next.
    LookaheadBot planner(gameSeed);
    int used = 0;
    bool won = false;
    if (boosters) FreshBoosterProgress();
    {
      World world;
      LevelSession session(world, level, LevelSession::Interface::PlayHud);
      // A game ends when the level is won or lost; one that cannot go on, or goes on far
      // longer than any budget allows, is stopped and counts as lost.
      std::string stopped;
      for (int turn = 0;; ++turn) {
        // False both for a level that has ended, the normal way out, and for a field that never
        // became ready. Only the second gets a message.
        if (!WaitUntilReady(session)) {
          if (!session.Over())
            stopped = "the field did not take a tap within " + std::to_string(int(ReadyTimeout)) + " s";
          break;
        }
        // Turns count from 0, so 400 are played and the next is refused. As the wait comes first,
        // a level decided by the 400th turn still ends normally.
        if (turn == MaxTurnsPerGame) {
          stopped = "still playing after " + std::to_string(MaxTurnsPerGame) + " turns";
          break;
        }
        if (boosters) {
          // A booster that helps goes first: it spends no move.
          UIBoosters* panel = session.Boosters();
          // Asked from the game each turn, so the bot sees the stock after earlier uses.
          const std::array<int32_t, 3> uses{UIBoosters::Uses(BoosterType::Booster_1),
                                           UIBoosters::Uses(BoosterType::Booster_2),
                                           UIBoosters::Uses(BoosterType::Booster_3)};
          // Without a panel the pick is empty, so the button press below never meets a null
          // pointer. If the button refuses, control falls through to an ordinary tap in the same
          // turn.
          if (auto pick = panel ? RulesBots::Booster(session.Field().RulesState(), uses) : std::nullopt)
            if (panel->PressButton(pick->Type)) {
              // Adds one for a use paid from stock or with coins, and none when the touch was
              // ignored. The turn counts in each case, so a booster that keeps failing still runs
              // into the turn limit.
              boosterUses += !BoosterTouch(session, pick->At.x, pick->At.y).is_null();
              ++turnsPlayed;
              continue;
            }
        }
        std::optional<std::pair<int, int>> choice;
        if (lookahead) {
          // The planner sees the presented field through the rules' view of it, with the
          // moves the tracker has left (none counted when the level's moves are unlimited).
          FieldState view = session.Field().RulesState();
          // -1 stands for unlimited moves in the planner's view.
          view.MovesLeft = session.GetLevel().MovesUnlimited() ? -1 : session.Tracker().MovesLeft();
          if (auto c = planner.Choose(view))
            choice = std::make_pair(c->x, c->y);
        } else {
          choice = bot == "greedy" ? GreedyChoice(session) : RandomChoice(session);
        }
        if (!choice) {
          stopped = "no slot can be tapped and no reshuffle made one";
          break;
        }
        const TapResult tap = Tap(session, choice->first, choice->second);
        // Merged adds 1 or 0: a tap that starts no merge counts as a turn played but not as a move
        // used.
        used += tap.Merged;
        ++turnsPlayed;
      }
      if (!stopped.empty())
        err << "mintfall-sim: " << level.Name << ", game " << game + 1 << " (seed " << gameSeed << "): " << stopped
            << "; counted as lost\n";
      won = session.Won();
      wins += won;
      // ResetRun set the clock to zero, so its value now is the length of this game alone.
      gameSeconds += Time::GameTime();
      Scheduler::Get().Clear();
      TweenManager::Get().Clear();
    }
    // Lost and stopped games enter the general move statistics too; the par is taken from won
    // games only.
    movesUsed.push_back(used);
    if (won) movesToWin.push_back(used);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  // The simple bots' output stays as it always was; the planner also reports its par.
  Json result = SimReport::Games(level.Name, games, wins, movesUsed, lookahead ? &movesToWin : nullptr);
  if (boosters) {
    result["boosters"] = true;
    result["booster_uses"] = boosterUses;
  }
  // By default the pace of play on the game clock, so that the same input and seed always
  // print the same bytes; the machine's own pace (wall clock) goes to stderr, and into the
  // JSON only when asked for.
  const double seconds = wallClockPace ? wall : gameSeconds;
  // Rounded to three decimals: 37 turns in 21 s print 1.762. A run without any time gives 0
  // instead of a division by zero.
  result["turns_per_second"] =
      seconds > 0 ? std::round(static_cast<double>(turnsPlayed) / seconds * 1000.0) / 1000.0 : 0.0;
  out << result.dump(2) << '\n';
  err << "mintfall-sim: " << turnsPlayed << " turns in " << std::round(wall * 1000.0) / 1000.0 << " s ("
      << (wall > 0 ? static_cast<int64_t>(static_cast<double>(turnsPlayed) / wall) : 0)
      << " turns per second of wall time)\n";
  return 0;
}

// Follows the same course as RunGames, but a turn is one direct call on the state, with no frames
// to wait for. Booster stock is a local array here, and nothing is bought with coins.
int SimRunner::RunRulesGames(const std::string& levelPath, int games, const std::string& bot, uint64_t seed,
                             std::ostream& out, std::ostream& err, bool wallClockPace, bool boosters) {
  LevelFile level;
  if (!SettingsLoad(err)) return 2;
  try {
    level = LevelFile::Load(levelPath, ContentDatabase::Instance());
  } catch (const ContentError& error) {
    err << error.what() << '\n';
    return 2;
  }
  // Built once and only read afterwards; each game spawns its own state from it.
  const RulesLevel rules = RulesLevel::FromLevel(level, BarrelShard());
  const auto wallStart = std::chrono::steady_clock::now();
  int wins = 0;
  int64_t turnsPlayed = 0;
  std::vector<int> movesUsed;
  std::vector<int> movesToWin;
  int64_t boosterUses = 0;
  GameRandom random;
  for (int game = 0; game < games; ++game) {
    const uint64_t gameSeed = seed + static_cast<uint64_t>(game);
    // Seeded before the spawn, so that the starting field belongs to this game's seed as well.
    Random::Seed(gameSeed);
    LookaheadBot planner(gameSeed);
    FieldState state = FieldSpawning::Spawn(rules.Setup(), random);
    int used = 0;
    std::array<int32_t, 3> stock = InitialStock();
    std::string stopped;
    // Over is tested before the limit, so a game decided by its 400th turn is not reported as
    // stopped.
    for (int turn = 0; !state.Over(); ++turn) {
      if (turn == MaxTurnsPerGame) {
        stopped = "still playing after " + std::to_string(MaxTurnsPerGame) + " turns";
        break;
      }
      if (boosters)
        if (auto pick = RulesBots::Booster(state, stock)) {
          const GridCoords at = pick->At;
          // The third booster is the fallthrough case, so a new booster type would need its own
          // branch here.
          const TurnResult r = pick->Type == BoosterType::Booster_1 ? FieldBoosters::BreakSlotContent(state, at, random)
                               : pick->Type == BoosterType::Booster_2
                                   ? FieldBoosters::ForceEvolution(state, at, random)
                                   : FieldBoosters::MergeAllCoinsMatchingFirstCoin(state, at, random);
          // A use the rules refuse costs no stock, and the same turn goes on with a normal tap.
          if (r.Accepted) {
            // Turns the type into an index, with Booster_1 at 0; this relies on the booster values
            // starting at 1 and running on without a gap.
            --stock[static_cast<size_t>(pick->Type) - 1];
            ++boosterUses;
            ++turnsPlayed;
            continue;
          }
        }
      // The state already carries its moves left, so the planner needs no adjusted copy as in
      // RunGames.
      const std::optional<GridCoords> choice = bot == "lookahead" ? planner.Choose(state)
                                               : bot == "greedy"  ? RulesBots::Greedy(state)
                                                                  : RulesBots::Random(state, random);
      if (!choice) {
        stopped = "no slot can be tapped and no reshuffle made one";
        break;
      }
      // Tap changes the state in place, and its Merged flag counts the move as in RunGames.
      used += FieldTurn::Tap(state, *choice, random).Merged;
      ++turnsPlayed;
    }
    if (!stopped.empty())
      err << "mintfall-sim: " << level.Name << ", game " << game + 1 << " (seed " << gameSeed << "): " << stopped
          << "; counted as lost\n";
    wins += state.Won;
    movesUsed.push_back(used);
    if (state.Won) movesToWin.push_back(used);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // The winning moves are passed for whichever bot played, whereas RunGames reports them for the
  // planner alone.
  Json result = SimReport::Games(level.Name, games, wins, movesUsed, &movesToWin);
  result["rules_only"] = true;
  if (boosters) {
    result["boosters"] = true;
    result["booster_uses"] = boosterUses;
  }
  // There is no game clock here: the pace is the machine's, so it is printed only when asked.
  if (wallClockPace) result["turns_per_second"] = wall > 0 ? std::round(turnsPlayed / wall) : 0.0;
  out << result.dump(2) << '\n';
  // Goes to `err` because wall time differs from run to run, which keeps `out` repeatable by
  // default.
  err << "mintfall-sim: " << turnsPlayed << " turns in " << std::round(wall * 1000.0) / 1000.0 << " s ("
      << (wall > 0 ? static_cast<int64_t>(static_cast<double>(turnsPlayed) / wall) : 0)
      << " turns per second of wall time, rules only)\n";
  return 0;
}

}  // namespace mf
