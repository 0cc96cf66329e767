/*
 * Looks up each sound field of the JSON in the database and keeps a pointer to the result. One
 * field may be missing; the other twelve are taken by reference, so a finished load leaves them
 * set.
 */
#include "game/content/InteractionSoundsJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

InteractionSoundsJuice InteractionSoundsJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  InteractionSoundsJuice out;
  out._stackSound = &db.SoundRef(r, "StackSound");
  // OptionalSoundRef returns a pointer rather than a reference, so users of _mergeSound must allow
  // for null.
  out._mergeSound = db.OptionalSoundRef(r, "MergeSound");
  out._tapSound = &db.SoundRef(r, "TapSound");
  out._missionCompleteSound = &db.SoundRef(r, "MissionCompleteSound");
  out._useBoosterHammerSound = &db.SoundRef(r, "UseBoosterHammerSound");
  out._useBoosterCoinSound = &db.SoundRef(r, "UseBoosterCoinSound");
  out._useBoosterDiscoSound = &db.SoundRef(r, "UseBoosterDiscoSound");
  out._hammerFadeSound = &db.SoundRef(r, "HammerFadeSound");
  out._breakUniqueCoinsSound = &db.SoundRef(r, "BreakUniqueCoinsSound");
  out._damageIceSound = &db.SoundRef(r, "DamageIceSound");
  out._breakIceSound = &db.SoundRef(r, "BreakIceSound");
  out._breakLockSound = &db.SoundRef(r, "BreakLockSound");
  out._breakBarrelSound = &db.SoundRef(r, "BreakBarrelSound");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
