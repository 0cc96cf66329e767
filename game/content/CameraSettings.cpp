/*
 * Reads the camera tuning and refuses values that the rig could not use. Each key is optional and
 * falls back to the member's default; the checks then run on the resulting values, so a default is
 * held to the same limits as a value from the file.
 */
#include "game/content/CameraSettings.hpp"

#include <cmath>

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

CameraSettings CameraSettings::FromJson(const JsonReader& r, ContentDatabase& db) {
  CameraSettings out;
  out._fromMmInitToMmLerp = r.Float("FromMmInitToMmLerp", out._fromMmInitToMmLerp);
  out._fromApToMmLerp = r.Float("FromApToMmLerp", out._fromApToMmLerp);
  out._followTargetLerp = r.Float("FollowTargetLerp", out._followTargetLerp);
  out._offsetToTargetMultiplier = r.Float("OffsetToTargetMultiplier", out._offsetToTargetMultiplier);
  out._rotateTowardsLevelDuration = r.Float("RotateTowardsLevelDuration", out._rotateTowardsLevelDuration);
  out._rotateTowardsLevelEase = r.Optional<mf::Ease>("RotateTowardsLevelEase", out._rotateTowardsLevelEase);
  // The rig glides by these every frame: a NaN or a negative share would fling the camera.
  const struct {
    const char* Key;
    float Value;
  } shares[] = {{"FromMmInitToMmLerp", out._fromMmInitToMmLerp},
                {"FromApToMmLerp", out._fromApToMmLerp},
                {"FollowTargetLerp", out._followTargetLerp}};
  // The condition is negated on purpose: every comparison with NaN is false, so NaN fails here,
  // while `Value < 0 || Value > 1` would let it through.
  for (const auto& share : shares)
    if (!(share.Value >= 0.f && share.Value <= 1.f)) r.Fail(share.Key, "a share of the distance from 0 to 1");
  // Any finite value is accepted, including a negative one.
  if (!std::isfinite(out._offsetToTargetMultiplier)) r.Fail("OffsetToTargetMultiplier", "a finite number");
  // Infinity passes the first test, so it needs the second.
  if (!(out._rotateTowardsLevelDuration >= 0.f) || !std::isfinite(out._rotateTowardsLevelDuration))
    r.Fail("RotateTowardsLevelDuration", "a duration of 0 or more");
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
