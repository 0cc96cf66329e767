/*
 * Gathers pointers to the sound profiles for the field, the goals and the boosters in one
 * read-only record. FromJson sets them from the content database, and after that the getters hand
 * them out unchanged. The record owns none of the profiles, so they must outlive it and its
 * copies.
 */
#pragma once

namespace mf {

class ContentDatabase;
class JsonReader;
class SoundProfile;

// Sounds of the field and the boosters.
class InteractionSoundsJuice {
public:
  // Null only before loading, like every getter here except MergeSound, whose sound the content
  // may omit.
  const SoundProfile* StackSound() const { return _stackSound; }
  // read by no operation
  const SoundProfile* MergeSound() const { return _mergeSound; }
  const SoundProfile* TapSound() const { return _tapSound; }
  const SoundProfile* MissionCompleteSound() const { return _missionCompleteSound; }
  const SoundProfile* UseBoosterHammerSound() const { return _useBoosterHammerSound; }
  const SoundProfile* UseBoosterCoinSound() const { return _useBoosterCoinSound; }
  // the merge-all booster
  const SoundProfile* UseBoosterDiscoSound() const { return _useBoosterDiscoSound; }
  const SoundProfile* HammerFadeSound() const { return _hammerFadeSound; }
  const SoundProfile* BreakUniqueCoinsSound() const { return _breakUniqueCoinsSound; }
  const SoundProfile* DamageIceSound() const { return _damageIceSound; }
  const SoundProfile* BreakIceSound() const { return _breakIceSound; }
  const SoundProfile* BreakLockSound() const { return _breakLockSound; }
  const SoundProfile* BreakBarrelSound() const { return _breakBarrelSound; }

  static InteractionSoundsJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // Plain pointers with no destructor: copying the record copies addresses, and all copies share
  // the same profiles.
  const SoundProfile* _stackSound = nullptr;
  const SoundProfile* _mergeSound = nullptr;
  const SoundProfile* _tapSound = nullptr;
  const SoundProfile* _missionCompleteSound = nullptr;
  const SoundProfile* _useBoosterHammerSound = nullptr;
  const SoundProfile* _useBoosterCoinSound = nullptr;
  const SoundProfile* _useBoosterDiscoSound = nullptr;
  const SoundProfile* _hammerFadeSound = nullptr;
  const SoundProfile* _breakUniqueCoinsSound = nullptr;
  const SoundProfile* _damageIceSound = nullptr;
  const SoundProfile* _breakIceSound = nullptr;
  const SoundProfile* _breakLockSound = nullptr;
  const SoundProfile* _breakBarrelSound = nullptr;
};

}  // namespace mf
