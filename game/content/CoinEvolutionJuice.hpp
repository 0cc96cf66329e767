/*
 * Groups the effects, delays, trail and shake used around a merge. The effect records belong to
 * the content database and are only pointed to here, so that database must outlive this object.
 * The shake and the trail's template name are held by value.
 */
#pragma once
#include <string>

#include "engine/tween/Ease.hpp"
#include "game/content/ShakeConfiguration.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
// A forward declaration is enough, as the class only stores pointers to it.
class EffectData;

// Tuning of merges and evolutions.
class CoinEvolutionJuice {
public:
  // at the evolved coin
  const EffectData* Vfx() const { return _vfx; }
  const EffectData* MergeWithoutEvolutionVfx() const { return _mergeWithoutEvolutionVfx; }
  float DelayAfterMergeWithoutEvolution() const { return _delayAfterMergeWithoutEvolution; }
  // template of the goal trail flying to the goals panel
  const std::string& TrailVfx() const { return _trailVfx; }
  float TrailMovementDuration() const { return _trailMovementDuration; }
  const mf::ShakeConfiguration& EvolutionShake() const { return _evolutionShake; }
  mf::Ease TrailMovementEase() const { return _trailMovementEase; }

  static CoinEvolutionJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // Null only before FromJson has run; both effect keys are required there.
  const EffectData* _vfx = nullptr;
  const EffectData* _mergeWithoutEvolutionVfx = nullptr;
  float _delayAfterMergeWithoutEvolution = 0.5f;
  std::string _trailVfx;
  float _trailMovementDuration = 0.5f;
  mf::ShakeConfiguration _evolutionShake;
  mf::Ease _trailMovementEase = mf::Ease::InOutSine;
};

}  // namespace mf
