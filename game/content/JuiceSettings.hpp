/*
 * Combines the tuning of the screens, field objects, sounds and effects into one object. FromJson
 * builds it whole, and the getters then lend out const references, so callers walk from here to a
 * group and from the group to a single value. The groups are stored by value, which is why their
 * full headers are included instead of forward declarations.
 */
#pragma once

#include "game/content/BarrelJuice.hpp"
#include "game/content/CoinEvolutionJuice.hpp"
#include "game/content/CommonCoinsMovementJuice.hpp"
#include "game/content/GoalsJuice.hpp"
#include "game/content/IceJuice.hpp"
#include "game/content/InteractionSoundsJuice.hpp"
#include "game/content/LevelAppearingJuice.hpp"
#include "game/content/LockJuice.hpp"
#include "game/content/LoseScreenJuice.hpp"
#include "game/content/MiscJuice.hpp"
#include "game/content/UniqueCoinsJuice.hpp"
#include "game/content/VfxsJuice.hpp"
#include "game/content/WinScreenJuice.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// The presentation tuning record: every timing, easing, sound and effect of the game, in
// thirteen groups. Durations, delays and intervals are seconds.
class JuiceSettings {
public:
  // The reference points into this object: it stays valid only as long as this JuiceSettings
  // lives, and the same holds for the other getters.
  const mf::WinScreenJuice& WinScreen() const { return _winScreen; }
  const mf::LoseScreenJuice& LoseScreen() const { return _loseScreen; }
  const mf::GoalsJuice& Goals() const { return _goals; }
  const mf::LevelAppearingJuice& LevelAppearing() const { return _levelAppearing; }
  const mf::CoinEvolutionJuice& CoinEvolution() const { return _coinEvolution; }
  const mf::CommonCoinsMovementJuice& CommonCoinsMovement() const { return _commonCoinsMovement; }
  const mf::InteractionSoundsJuice& InteractionSounds() const { return _interactionSounds; }
  const mf::VfxsJuice& Vfxs() const { return _vfxs; }
  const mf::LockJuice& Lock() const { return _lock; }
  const mf::IceJuice& Ice() const { return _ice; }
  const mf::BarrelJuice& Barrel() const { return _barrel; }
  const mf::UniqueCoinsJuice& UniqueCoins() const { return _uniqueCoins; }
  const mf::MiscJuice& Misc() const { return _misc; }

  static JuiceSettings FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // A new group needs a member here, a getter and a line in FromJson; without that line its JSON
  // field would be refused as unknown.
  mf::WinScreenJuice _winScreen;
  mf::LoseScreenJuice _loseScreen;
  mf::GoalsJuice _goals;
  mf::LevelAppearingJuice _levelAppearing;
  mf::CoinEvolutionJuice _coinEvolution;
  mf::CommonCoinsMovementJuice _commonCoinsMovement;
  mf::InteractionSoundsJuice _interactionSounds;
  mf::VfxsJuice _vfxs;
  mf::LockJuice _lock;
  mf::IceJuice _ice;
  mf::BarrelJuice _barrel;
  mf::UniqueCoinsJuice _uniqueCoins;
  mf::MiscJuice _misc;
};

}  // namespace mf
