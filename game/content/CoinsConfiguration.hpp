/*
 * Describes a flight in two legs, to an initial position and then to the end, each with its own
 * delay, curve and duration range. Curves, ranges and the closing bounce are stored by value, and
 * the getters for them return references that last as long as this object.
 */
#pragma once

#include "engine/tween/AnimationCurve.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/content/FloatRange.hpp"
#include "game/content/IntRange.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// The reward coins that fly on the win screen.
class CoinsConfiguration {
public:
  // read by no operation
  float SpawnDelay() const { return _spawnDelay; }
  const mf::IntRange& XPositionRange() const { return _xPositionRange; }
  const mf::IntRange& YPositionRange() const { return _yPositionRange; }
  float MoveToInitDelay() const { return _moveToInitDelay; }
  const mf::AnimationCurve& MoveToInitCurve() const { return _moveToInitCurve; }
  const mf::FloatRange& MoveToInitDuration() const { return _moveToInitDuration; }
  float MoveToEndDelay() const { return _moveToEndDelay; }
  const mf::AnimationCurve& MoveToEndCurve() const { return _moveToEndCurve; }
  const mf::FloatRange& MoveToEndDuration() const { return _moveToEndDuration; }
  // read by no operation
  float DelayBeforeContinueButton() const { return _delayBeforeContinueButton; }
  const mf::BounceConfiguration& BounceOnReachEnd() const { return _bounceOnReachEnd; }

  static CoinsConfiguration FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // Kept when the file has no SpawnDelay.
  float _spawnDelay = 0.75f;
  mf::IntRange _xPositionRange;
  mf::IntRange _yPositionRange;
  float _moveToInitDelay = 0.f;
  // Stored as a copy, even when the file names a shared curve.
  mf::AnimationCurve _moveToInitCurve;
  mf::FloatRange _moveToInitDuration;
  float _moveToEndDelay = 0.f;
  mf::AnimationCurve _moveToEndCurve;
  mf::FloatRange _moveToEndDuration;
  // The only other field that may be left out of the file.
  float _delayBeforeContinueButton = 0.f;
  // Its own defaults apply to the vibrato and elasticity the nested object omits.
  mf::BounceConfiguration _bounceOnReachEnd;
};

}  // namespace mf
