/*
 * Assembles the whole presentation record by handing each named child object to the FromJson of
 * its group, with the same database passed to all of them.
 */
#include "game/content/JuiceSettings.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

JuiceSettings JuiceSettings::FromJson(const JsonReader& r, ContentDatabase& db) {
  JuiceSettings out;
  // Child is used for every group, so none of the thirteen may be left out, even one whose own
  // fields have defaults.
  out._winScreen = mf::WinScreenJuice::FromJson(r.Child("WinScreen"), db);
  out._loseScreen = mf::LoseScreenJuice::FromJson(r.Child("LoseScreen"), db);
  out._goals = mf::GoalsJuice::FromJson(r.Child("Goals"), db);
  out._levelAppearing = mf::LevelAppearingJuice::FromJson(r.Child("LevelAppearing"), db);
  out._coinEvolution = mf::CoinEvolutionJuice::FromJson(r.Child("CoinEvolution"), db);
  out._commonCoinsMovement = mf::CommonCoinsMovementJuice::FromJson(r.Child("CommonCoinsMovement"), db);
  out._interactionSounds = mf::InteractionSoundsJuice::FromJson(r.Child("InteractionSounds"), db);
  out._vfxs = mf::VfxsJuice::FromJson(r.Child("Vfxs"), db);
  out._lock = mf::LockJuice::FromJson(r.Child("Lock"), db);
  out._ice = mf::IceJuice::FromJson(r.Child("Ice"), db);
  out._barrel = mf::BarrelJuice::FromJson(r.Child("Barrel"), db);
  out._uniqueCoins = mf::UniqueCoinsJuice::FromJson(r.Child("UniqueCoins"), db);
  out._misc = mf::MiscJuice::FromJson(r.Child("Misc"), db);
  // An extra group name fails here, while stray fields inside a group are left to that group's own
  // reader.
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
