#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/time/Cancellation.hpp"
#include "engine/time/Task.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/content/ObstacleType.hpp"
#include "game/field/ControlsLock.hpp"
#include "game/field/FieldDesign.hpp"
#include "game/field/FieldNeighbours.hpp"
#include "game/field/FieldPicture.hpp"
#include "game/field/GridCoords.hpp"
#include "game/field/OrderedCoordsMap.hpp"
#include "game/rules/FieldSettling.hpp"
#include "game/rules/FieldState.hpp"

namespace mf {

class Camera;
class Coin;
class CoinPool;
class StackCountBadge;
class CoinData;
class FieldRules;
class FieldSlot;
class FieldGoals;
struct LevelGoal;

// A stack of coins on one slot; the top coin is the last one.
using CoinStack = std::vector<ObjectRef<Coin>>;

// The heart of a level: a grid of slots, each holding a stack of coins. It is the rules'
// presenter: the rules (game/rules) decide what a spawn, a tap, an evolution, the damage,
// a refill pass and a reshuffle do on the field's view of itself (RulesState), each at the
// moment the turn reaches it, and the field plays the result with its clips, tweens and
// trails. Animations only decide how long the next step waits, so the headless simulator
// runs these very flows on a fast clock.
class PlayingField : public Component {
public:
  // [SECTION] Design-time values
  // The level design; slots are linked through the cells. Set before Spawn.
  void SetDesign(FieldDesign design);
  const FieldDesign& Design() const { return _design; }
  int Columns() const { return _design.Columns; }
  int Rows() const { return _design.Rows; }
  float CoinYOffset() const { return _design.CoinYOffset; }
  // The level that owns the field; when none was set, Spawn takes the nearest one above
  // the field.
  void SetLevel(FieldGoals* level);
  FieldGoals* GetLevel() const;
  // The camera that taps are cast from and trails aim with; the main camera when unset.
  void SetCamera(Camera* camera);

  // [SECTION] Events (Level, tutorials)
  Event<const CoinData*> EvolutionHappenedGoalEvent;
  Event<const CoinData*> UniqueCoinDestroyedGoalEvent;
  Event<> IceDestroyedGoalEvent;
  Event<> BarrelDestroyedGoalEvent;
  Event<> LockDestroyedGoalEvent;
  Event<> TurnInitiatedEvent;
  Event<> TurnPerformed;
  Event<> UniqueDestructionPerformed;
  // A tap spent a move (the moves tracker's MoveStarted), and that move's turn has ended,
  // after its goal trails landed (MoveFinished).
  Event<> MoveStartedEvent;
  Event<> MoveFinishedEvent;

  // What a finished tap turn did; for the simulator and tools (not part of the rules).
  struct TurnReport {
    GridCoords Tapped{0, 0};
    bool Merged = false;  // coins were pulled and a move spent
    const CoinData* Evolved = nullptr;
  };
  Event<const TurnReport&> TurnSettled;

  // [SECTION] State
  bool MoveActive() const { return _moveActive; }
  // Any owner holds a lock (see ControlsLock).
  bool ControlsLocked() const { return _controlsLocks != 0; }
  bool ControlsLockedBy(ControlsLock owner) const { return (_controlsLocks & static_cast<uint8_t>(owner)) != 0; }
  int MovesPerformed() const { return _movesPerformed; }
  bool GridAppeared() const { return _gridAppeared; }
  bool HasWon() const { return _hasWon; }
  bool FieldFrozen() const { return _fieldFrozen; }
  // Trails in flight whose goal event has not arrived yet.
  int GoalTrailsInFlight() const { return _trailsInFlight; }
  int LowestReachableRowIndex() const { return _lowestReachableRowIndex; }
  int WillDestroyCoins() const { return _willDestroyCoins; }
  const std::map<ObstacleType, int32_t>& ObstaclesToAmountOnField() const { return _obstaclesToAmountOnField; }
  const OrderedCoordsMap<CoinStack>& CoordsToCoins() const { return _coordsToCoins; }
  const OrderedCoordsMap<ObjectRef<FieldSlot>>& CoordsToSlots() const { return _coordsToSlots; }
  // Changes whenever the set of slots or the design is replaced: what the field covers on
  // screen can only change then (the slots stand still on their container).
  uint64_t SlotsRevision() const { return _slotsRevision; }
  FieldSlot* SlotAt(GridCoords coords) const;
  // The stack at coords, or null when the slot has none.
  const CoinStack* StackAt(GridCoords coords) const;
  Coin* TopCoin(GridCoords coords) const;
  const std::set<const CoinData*>& BannedForSpawnUniqueCoinDatas() const { return _bannedForSpawnUniqueCoinDatas; }
  const std::set<const CoinData*>& UniqueCoinDatasPresentInGoals() const { return _uniqueCoinDatasPresentInGoals; }
  int UsedSpawnConfigs(GridCoords coords) const;

  // [SECTION] Control switches (read by the per-frame handling)
  void UpdateControls(bool locked, ControlsLock owner = ControlsLock::Level) {
    if (locked)
      _controlsLocks |= static_cast<uint8_t>(owner);
    else
      _controlsLocks &= static_cast<uint8_t>(~static_cast<uint8_t>(owner));
  }
  void UpdateControlsByTutorial(bool locked) { UpdateControls(locked, ControlsLock::Tutorial); }
  void FreezeField(bool value) { _fieldFrozen = value; }
  void UpdateAllSlotsColliders(bool isOn);
  void ReactToVictory() { _hasWon = true; }

  // [SECTION] Grid queries
  std::array<NeighbourEntry, 6> CoordsRestrictorsAndProviders(GridCoords coords) const {
    return _neighbours.Of(coords);
  }
  bool IsMergeableSlot(const FieldSlot& slot) const;
  std::vector<FieldSlot*> GetClickableSlots() const;
  // The same, as coordinates in the same order (cheaper; used by the flows and bots).
  std::vector<GridCoords> GetClickableCoords() const;
  bool HasClickableSlot() const;
  std::vector<FieldSlot*> GetSlotsWithBreakableCoins() const;
  std::vector<FieldSlot*> GetSlotsNearBreakableCoins(const FieldSlot& slotWithBreakableCoin,
                                                     const std::vector<FieldSlot*>& clickableSlots) const;
  std::vector<FieldSlot*> AllClickableSlotsButOne(const FieldSlot* except) const;
  std::optional<glm::vec3> NextCoinPosition(GridCoords coords) const;
  void ClearCells();

  // Cells of the grid as a flat index (x * rows + y), for visited sets.
  size_t CellIndex(GridCoords c) const { return static_cast<size_t>(c.x * _design.Rows + c.y); }
  using VisitedSet = std::vector<uint8_t>;
  VisitedSet NewVisitedSet() const { return VisitedSet(static_cast<size_t>(_design.Columns * _design.Rows), 0); }
  // Depth-first search for the slots connected to `coords` whose top coins have
  // `denomination`, in discovery order (directions in table order).
  void CompatibleSlotsRecursively(std::vector<GridCoords>& slotsToMergeFrom, VisitedSet& visitedSlots,
                                  GridCoords coords, int32_t denomination) const;
  // How many coins a tap on coords would pull onto it (0: the tap merges nothing).
  int CoinsGatheredByTap(GridCoords coords) const;

  // [SECTION] Pictures (tests and tools): the field's exact state in the text notation
  using KindLookup = std::function<const CoinData*(const std::string& id)>;
  using KindNaming = std::function<std::string(const CoinData* kind)>;
  // Replaces the content of every slot with the picture's (obstacles with full health,
  // stacks as drawn) and opens the field to taps as if it had appeared. The picture must
  // have the field's size; unknown coin ids place nothing. Returns false on a size mismatch.
  bool ApplyPicture(const FieldPicture& picture, const KindLookup& kinds);
  FieldPicture Picture(const KindNaming& names) const;

  // [SECTION] The rules' view of the field
  // The field as the rules see it now: slots and healths, stacks in the order they were
  // made, counts, bans and the level's goals as the goals panel shows them. Moves are the
  // moves tracker's: the view counts none.
  // The rules decide on it; the field plays what they decided.
  FieldState RulesState() const;
  const FieldRules& Rules() const;

  // [SECTION] Spawning and appearance
  void Spawn();
  void GridAppear(std::function<void()> onComplete);
  void TrySpawnSingleCoin(GridCoords coords, int totalCoinsToSpawn, bool allowObstacleSpawn);
  Coin* SpawnSingleCoin(GridCoords coords, const CoinData* coinData);
  void UpdateObstacles(ObstacleType type, bool add);
  void RecalculateObstacles();
  int ObstaclesPresent() const;

  // [SECTION] The turn
  // Starts a turn from the last press position; returns at once and goes on by itself.
  void ProcessTapOnObject();
  // Starts a turn on a slot as if the press had hit it (tests and tools).
  void ProcessTapOnSlot(FieldSlot* slot);
  Task ProcessCoinEvolution(GridCoords coords, int32_t targetDenomination, const CoinData* firstCoinData);
  void UpdateSlotsContent();
  glm::vec2 StartPosition() const { return _startPosition; }

  // [SECTION] Boosters. The panel checks the target, charges and plays the hammer or the
  // booster coin; the field does the rest. A booster acts only on a settled field: it has
  // appeared, no move or booster flow runs and the level is not won.
  bool TakesBooster() const;
  // Whether a booster would act on the slot now (also false when the field is not settled).
  bool CanBreakSlotContent(GridCoords coords) const;
  bool CanForceEvolution(GridCoords coords) const;
  bool CanMergeAll(GridCoords coords) const;
  // Each starts its flow and returns at once; a target the booster cannot act on, or a
  // field that is not settled, only releases the booster lock.
  void BreakSlotContent(FieldSlot* slot);
  void ForceEvolution(FieldSlot* slot);
  void MergeAllCoinsMatchingFirstCoin(FieldSlot* slot);
  // A booster flow has ended (its move finished), or was refused.
  Event<> BoosterFlowEnded;

  // [SECTION] Obstacle damage; each returns the game time at which its presentation ends
  double DamageLocks(GridCoords coords, int damage);
  double DamageSurroundingIce(GridCoords coords);
  // (end time, wait in seconds)
  std::pair<double, float> DamageSurroundingBreakableCoins(GridCoords coords);
  double DamageSurroundingBarrels(GridCoords coords);
  Sequence MoveSimpleGoalTrail(const LevelGoal* affectedGoal, FieldSlot* slot, std::function<void()> goalEvent);

  // [SECTION] Refill
  bool HasMovableCoin(GridCoords coords) const;
  // One settling pass; the field's data changes at once, the returned sequence shows it.
  Sequence CascadeRefillField(bool& requiresConsequentCascade);
  // The settle used after the coin booster: passes, then finishing the move.
  Task CascadeRefill();

  // [SECTION] Reshuffle and idle life
  Sequence Reshuffle();
  void SparkRandomCoin();
  double NextInactivityJumpTime() const { return _nextInactivityJumpTime; }
  double NextSparkTime() const { return _nextSparkTime; }
  // Attempts a reshuffle makes before it falls back to rebuilding stacks (see Reshuffle).
  static constexpr int MaxReshuffleAttempts = FieldSettling::MaxReshuffleAttempts;
  // How the last reshuffle ended: attempts used, and whether the fallback ran.
  int LastReshuffleAttempts() const { return _lastReshuffleAttempts; }
  bool LastReshuffleUsedFallback() const { return _lastReshuffleFallback; }

  CancellationToken Token() const { return _cancellationToken; }

  // Every frame: victory dance, sparkles, taps, idle jumps. Must not wait on anything.
  // (Public because the engine detects Update overrides by name.)
  void Update() override;
  // After every update: the stack count badges of the slots follow their top coins. A badge
  // already hidden on a moving field has nothing to do, so a moving field leaves them at once.
  void LateUpdate() override;

protected:
  // When created: takes the moves tracker and makes the cancellation source. Must not
  // build the grid (the design may still be set afterwards).
  void Awake() override;
  // When destroyed: cancels every pending wait of a turn. Must not touch coins or slots.
  void OnDestroy() override;

private:
  // After an evolution on coords, by a tap or the coin booster: hurts what stands around it,
  // then waits until the last of it, and the flip that may still push the end, has played.
  Task DamageAroundEvolution(GridCoords coords, int lockDamage, std::shared_ptr<double> latestEndTime);
  Task TurnRoutine(GridCoords selected);
  // The pull's flights of a tap or of merge-all, as the rules' Pull steps give them; the
  // coins change stacks at once.
  Sequence PlayPulls(GridCoords selected, const TurnResult& pulls);
  // After the pull: the evolution when enough coins came together, else the merge without it.
  Task EvolveOrNot(GridCoords selected, int compatibleCoinsInStack, const CoinData* firstCoinData);
  Task HammerRoutine(GridCoords coords);
  Task ForceEvolutionRoutine(GridCoords coords);
  Task MergeAllRoutine(GridCoords coords);
  // A booster flow's start and end: it holds the move and the booster lock until its
  // refill has ended, then finishes the move without having spent one.
  void BeginBoosterFlow();
  void EndBoosterFlow();
  // Until the goal trails in flight have landed (at most one flight and a little).
  Task WaitForGoalTrails();
  // Refill passes until nothing falls, a reshuffle when no move is left, then the turn's
  // goal trails: everything a move waits for before it ends.
  Task SettleField();
  void FinishMove();
  // Takes over what a rules step changed beyond the stacks and slots: obstacle counts,
  // used spawn configurations, unique-coin bans, doomed coins.
  void AdoptRulesCounts(const FieldState& state);
  // A coin object of `kind` pushed on the stack at coords, without counting it (the rules did).
  Coin* PlaceCoinObject(GridCoords coords, const CoinData* kind);
  // The rules for the level's goals; `checkKinds` also makes sure they know every kind on
  // the field (else they are made again).
  const FieldRules& Rules(bool checkKinds) const;
  // The spare coin pieces, on an inactive object under the field (made on first use).
  CoinPool& Pool();
  ObjectRef<CoinPool> _coinPool;
  std::vector<ObjectRef<StackCountBadge>> _badges;  // of the slots, found again when they change
  uint64_t _badgesRevision = ~uint64_t{0};
  bool _badgesHidden = false;
  CoinStack& StackOf(GridCoords coords) { return _coordsToCoins[coords]; }
  bool IsOpen(GridCoords coords) const;
  void HandleIdleJump();
  double Now() const;
  Sequence StartGoalTrail(const LevelGoal* goal, glm::vec3 start, FieldSlot* parentSlot, std::function<void()> arrival);
  glm::vec2 GoalScreenPosition(const LevelGoal& goal) const;
  Camera* ActiveCamera() const;
  // Drop-in of one stack from above the top row of its column down to its own slot.
  void InsertDropIn(Sequence& sequence, GridCoords coords, float start, float timePerRow);

  FieldDesign _design;
  uint64_t _slotsRevision = 0;
  FieldNeighbours _neighbours;
  ObjectRef<Component> _level;  // a FieldGoals
  ObjectRef<Component> _camera;  // a Camera

  OrderedCoordsMap<CoinStack> _coordsToCoins;
  OrderedCoordsMap<ObjectRef<FieldSlot>> _coordsToSlots;
  OrderedCoordsMap<int32_t> _coordsToUsedSpawnConfigs;
  std::set<const CoinData*> _uniqueCoinDatasPresentInGoals;
  std::set<const CoinData*> _bannedForSpawnUniqueCoinDatas;
  std::map<ObstacleType, int32_t> _obstaclesToAmountOnField;

  int _movesPerformed = 0;
  bool _moveActive = false;
  bool _gridAppeared = false;
  uint8_t _controlsLocks = 0;  // bits of ControlsLock
  bool _fieldFrozen = false;
  bool _hasWon = false;
  int _lowestReachableRowIndex = 0;
  double _nextInactivityJumpTime = 0;
  double _nextSparkTime = 0;
  int _willDestroyCoins = 0;
  int _trailsInFlight = 0;
  glm::vec2 _startPosition{0.f};
  int _lastReshuffleAttempts = 0;
  bool _lastReshuffleFallback = false;

  mutable std::shared_ptr<const FieldRules> _rules;  // built on first use, rebuilt for unknown kinds

  CancellationSource _tokenSource;
  CancellationToken _cancellationToken;
};

}  // namespace mf
