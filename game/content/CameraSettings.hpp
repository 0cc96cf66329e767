/*
 * Holds the camera tuning as plain values whose defaults are usable as they stand, since FromJson
 * requires none of the keys.
 */
#pragma once

#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// Tuning of the camera rig.
class CameraSettings {
public:
  float FromMmInitToMmLerp() const { return _fromMmInitToMmLerp; }
  float FromApToMmLerp() const { return _fromApToMmLerp; }
  float FollowTargetLerp() const { return _followTargetLerp; }
  float OffsetToTargetMultiplier() const { return _offsetToTargetMultiplier; }
  // seconds
  float RotateTowardsLevelDuration() const { return _rotateTowardsLevelDuration; }
  mf::Ease RotateTowardsLevelEase() const { return _rotateTowardsLevelEase; }

  static CameraSettings FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // The three lerp values must stay within 0 to 1, or FromJson fails even when the file leaves the
  // key out. A share of 0.02 of a distance of 10 is 0.2.
  float _fromMmInitToMmLerp = 0.005f;
  float _fromApToMmLerp = 0.2f;
  float _followTargetLerp = 0.02f;
  float _offsetToTargetMultiplier = 0.5f;
  float _rotateTowardsLevelDuration = 2.5f;
  mf::Ease _rotateTowardsLevelEase = mf::Ease::InOutSine;
};

}  // namespace mf
