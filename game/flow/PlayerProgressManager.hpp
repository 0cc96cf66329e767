#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class LevelsContainer;
class PreferenceStore;

// The player's progress and preferences between runs. Every value lives in the preference
// store under a fixed key as a 32-bit integer; each read asks the store and each write goes
// straight to it, so nothing here can drift from what is saved. Booleans are stored as 1
// or 0 and read as on exactly when the stored value is 1.
class PlayerProgressManager : public Component {
public:
  static inline ObjectRef<PlayerProgressManager> Instance;

  // [SECTION] The saved keys
  static constexpr const char* LevelKey = "Level";
  static constexpr const char* CoinsKey = "Coins";
  static constexpr const char* HapticEnabledKey = "HapticEnabled";
  static constexpr const char* SoundEnabledKey = "SoundEnabled";
  static constexpr const char* UpgradeElementKey = "UpgradeElement";
  static constexpr const char* ReachedGoalsTutorialKey = "ReachedGoalsTutorial";
  static constexpr const char* Booster1UsesKey = "Booster1Uses";
  static constexpr const char* Booster2UsesKey = "Booster2Uses";
  static constexpr const char* Booster3UsesKey = "Booster3Uses";

  // [SECTION] Wiring, before the manager is used
  // The store to use; null (the default) is PreferenceStore::Instance().
  void SetStore(PreferenceStore* store) { _store = store; }
  PreferenceStore& Store() const;
  // The catalogue whose regular levels define the loop cycle; when never set, the game
  // manager's catalogue.
  void SetLevelsContainer(LevelsContainer* container);
  LevelsContainer* Catalogue() const;

  // [SECTION] Properties. Reads return what is stored, unvalidated.
  int32_t LevelIndex() const;
  void SetLevelIndex(int32_t value);  // a negative value is stored as 0
  int32_t Coins() const;
  void SetCoins(int32_t value);  // stored unchanged
  bool HapticEnabled() const;
  void SetHapticEnabled(bool on);
  bool SoundEnabled() const;
  void SetSoundEnabled(bool on);  // then raises SoundEnabledChanged, changed or not
  int32_t UpgradeElement() const;
  void SetUpgradeElement(int32_t value);
  bool ReachedGoalsTutorial() const;
  void SetReachedGoalsTutorial(bool on);
  // Defaults: InitAmount of the booster in the settings, read each time the key is absent.
  int32_t Booster1Uses() const;
  void SetBooster1Uses(int32_t value);  // a negative value is stored as 0
  int32_t Booster2Uses() const;
  void SetBooster2Uses(int32_t value);
  int32_t Booster3Uses() const;
  void SetBooster3Uses(int32_t value);

  // How many times the regular level list has been passed: the saved level index divided
  // by the number of regular levels; 0 without regular levels (or for a negative index).
  // Computed from the store on every read, so it follows every write, wipe included.
  int32_t LoopCycle() const;
  static int32_t LoopCycleFor(int64_t levelIndex, int64_t regularLevels);

  // Deletes every saved key at once; afterwards every property reads its default.
  void DeleteAll();

  Event<bool> SoundEnabledChanged;

protected:
  // When the manager is created: takes the process-wide slot and lends the goals panel the
  // saved goals flag. Must not write the store.
  void Awake() override;

private:
  int32_t BoosterUses(const char* key, int boosterIndex) const;
  void SetCount(const char* key, int32_t value);
  bool Flag(const char* key, bool fallback) const;

  PreferenceStore* _store = nullptr;
  ObjectRef<LevelsContainer> _levelsContainer;
};

}  // namespace mf
