/*
 * Reads and writes the player's saved values through one preference store, chosen by Store on each
 * call. Flags and counts go through the small helpers at the end, which hold the encoding and the
 * limits. Booster counts fall back to the settings, and the loop cycle is derived from the level
 * index and the catalogue, so neither is cached here.
 */
#include "game/flow/PlayerProgressManager.hpp"

#include <algorithm>

#include "engine/platform/PreferenceStore.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelsContainer.hpp"

namespace mf {

void PlayerProgressManager::Awake() {
  Instance = this;
}

PreferenceStore& PlayerProgressManager::Store() const { return _store ? *_store : PreferenceStore::Instance(); }

void PlayerProgressManager::SetLevelsContainer(LevelsContainer* container) { _levelsContainer = container; }

LevelsContainer* PlayerProgressManager::Catalogue() const {
  // A catalogue set explicitly wins over the game manager's; with neither the result is null,
  // which LoopCycle treats as zero regular levels.
  if (LevelsContainer* own = _levelsContainer.Get()) return own;
  GameManager* manager = GameManager::Instance.Get();
  return manager ? manager->LevelsContainer() : nullptr;
}

// [SECTION] Properties

int32_t PlayerProgressManager::LevelIndex() const { return Store().GetInt(LevelKey, 0); }
void PlayerProgressManager::SetLevelIndex(int32_t value) { SetCount(LevelKey, value); }

int32_t PlayerProgressManager::Coins() const { return Store().GetInt(CoinsKey, 0); }
void PlayerProgressManager::SetCoins(int32_t value) { Store().SetInt(CoinsKey, value); }

bool PlayerProgressManager::HapticEnabled() const { return Flag(HapticEnabledKey, true); }
void PlayerProgressManager::SetHapticEnabled(bool on) { Store().SetInt(HapticEnabledKey, on ? 1 : 0); }

bool PlayerProgressManager::SoundEnabled() const { return Flag(SoundEnabledKey, true); }
void PlayerProgressManager::SetSoundEnabled(bool on) {
  Store().SetInt(SoundEnabledKey, on ? 1 : 0);
  // Raised after the write, so a listener that reads SoundEnabled already gets the new value.
  SoundEnabledChanged.Raise(on);
}

int32_t PlayerProgressManager::UpgradeElement() const { return Store().GetInt(UpgradeElementKey, 0); }
void PlayerProgressManager::SetUpgradeElement(int32_t value) { Store().SetInt(UpgradeElementKey, value); }

bool PlayerProgressManager::ReachedGoalsTutorial() const { return Flag(ReachedGoalsTutorialKey, true); }
void PlayerProgressManager::SetReachedGoalsTutorial(bool on) { Store().SetInt(ReachedGoalsTutorialKey, on ? 1 : 0); }

// The second argument of BoosterUses is the zero-based position in the settings list, one less
// than the number in the name.
int32_t PlayerProgressManager::Booster1Uses() const { return BoosterUses(Booster1UsesKey, 0); }
void PlayerProgressManager::SetBooster1Uses(int32_t value) { SetCount(Booster1UsesKey, value); }
int32_t PlayerProgressManager::Booster2Uses() const { return BoosterUses(Booster2UsesKey, 1); }
void PlayerProgressManager::SetBooster2Uses(int32_t value) { SetCount(Booster2UsesKey, value); }
int32_t PlayerProgressManager::Booster3Uses() const { return BoosterUses(Booster3UsesKey, 2); }
void PlayerProgressManager::SetBooster3Uses(int32_t value) { SetCount(Booster3UsesKey, value); }

int32_t PlayerProgressManager::LoopCycle() const {
  const LevelsContainer* catalogue = Catalogue();
  return LoopCycleFor(LevelIndex(), catalogue ? static_cast<int64_t>(catalogue->Levels().size()) : 0);
}

int32_t PlayerProgressManager::LoopCycleFor(int64_t levelIndex, int64_t regularLevels) {
  // Also keeps the division below from dividing by zero.
  if (regularLevels <= 0 || levelIndex <= 0) return 0;
  // With 30 regular levels, index 29 gives 0, index 30 gives 1 and index 65 gives 2.
  return static_cast<int32_t>(levelIndex / regularLevels);
}

void PlayerProgressManager::DeleteAll() { Store().DeleteAll(); }

// [SECTION] Helpers

int32_t PlayerProgressManager::BoosterUses(const char* key, int boosterIndex) const {
  PreferenceStore& store = Store();
  // The key's presence is tested, not its value: a booster used down to 0 must stay at 0 instead
  // of getting its initial amount again.
  if (store.HasKey(key)) return store.GetInt(key, 0);
  const SettingsFacade* settings = SettingsFacade::Instance();
  if (!settings) return 0;
  const auto& boosters = settings->BoostersCollection().BoostersData();
  // A settings list too short for this booster gives 0 uses rather than an out-of-range read.
  return boosterIndex < static_cast<int>(boosters.size()) ? boosters[static_cast<size_t>(boosterIndex)].InitAmount()
                                                          : 0;
}

// Clamps before saving, so spending below zero stores 0.
void PlayerProgressManager::SetCount(const char* key, int32_t value) { Store().SetInt(key, std::max(value, 0)); }

bool PlayerProgressManager::Flag(const char* key, bool fallback) const {
  // The fallback is turned into the stored form, so an absent key takes the same comparison as a
  // saved one.
  return Store().GetInt(key, fallback ? 1 : 0) == 1;
}

}  // namespace mf
