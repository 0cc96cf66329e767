#include "game/content/CameraSettings.hpp"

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
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
