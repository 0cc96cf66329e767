/*
 * Keeps the spark timings and the effects for hammer hits, crystals and coin evolution. FromJson
 * fills the record, and the getters hand out plain values, a reference into the record or pointers
 * to shared effects.
 */
#pragma once

#include "game/content/FloatRange.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class EffectData;

// Idle sparks and effects of boosters and crystals.
class VfxsJuice {
public:
  float IntervalBetweenCoinSparks() const { return _intervalBetweenCoinSparks; }
  // a group of emitters played together
  const EffectData* IdleSparkVfx() const { return _idleSparkVfx; }
  // The reference points into this record and is valid only as long as the record lives.
  const mf::FloatRange& InitStartDelayRange() const { return _initStartDelayRange; }
  float IntervalBetweenSingleSparks() const { return _intervalBetweenSingleSparks; }
  const EffectData* HammerHitVfx() const { return _hammerHitVfx; }
  // read by no operation
  float EvolutionVfxYOffset() const { return _evolutionVfxYOffset; }
  const EffectData* CrystalDestroyVfx() const { return _crystalDestroyVfx; }
  const EffectData* CoinEvolutionHitVfx() const { return _coinEvolutionHitVfx; }

  static VfxsJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // Used when the file gives no IntervalBetweenCoinSparks; the single-spark interval falls back to
  // 0.3 in the same way.
  float _intervalBetweenCoinSparks = 1.f;
  // The effect pointers are not owned, and are null only in a record that FromJson has not filled.
  const EffectData* _idleSparkVfx = nullptr;
  mf::FloatRange _initStartDelayRange;
  float _intervalBetweenSingleSparks = 0.3f;
  const EffectData* _hammerHitVfx = nullptr;
  float _evolutionVfxYOffset = 0.f;
  const EffectData* _crystalDestroyVfx = nullptr;
  const EffectData* _coinEvolutionHitVfx = nullptr;
};

}  // namespace mf
