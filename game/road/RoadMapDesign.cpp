/*
 * Turns the road map's JSON document into a checked design value. FromJson starts from the
 * struct's defaults, overwrites them field by field and reports a value it cannot accept through
 * the reader's Fail. Load runs that read inside a database transaction on the document at
 * ResourcePath, and the registered content check calls Load for its failures alone and drops the
 * result.
 */
#include "game/road/RoadMapDesign.hpp"

#include <cmath>
#include <string>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/EnumReaders.hpp"

namespace mf {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

RoadMapDesign RoadMapDesign::FromJson(const JsonReader& r, ContentDatabase& db) {
  r.ExpectObject();
  RoadMapDesign out;
  out.NodesStartOffset = r.Int("NodesStartOffset", out.NodesStartOffset);
  if (out.NodesStartOffset < 0) r.Fail("NodesStartOffset", "a control point index of 0 or more");
  out.VerticalDistance = r.Float("VerticalDistance", out.VerticalDistance);
  // The comparison is negated so that NaN is rejected too, since NaN > 0 is false; isfinite then
  // rules out infinity.
  if (!(out.VerticalDistance > 0.f) || !std::isfinite(out.VerticalDistance))
    r.Fail("VerticalDistance", "a node spacing above 0");
  out.MovementDuration = r.Float("MovementDuration", out.MovementDuration);
  if (!(out.MovementDuration > 0.f) || !std::isfinite(out.MovementDuration))
    r.Fail("MovementDuration", "a step time above 0 seconds");
  out.MovementEase = r.Optional<Ease>("MovementEase", out.MovementEase);
  const std::string type = r.String("FollowerType", "Path");
  if (type == "Object")
    out.FollowerType = SplineFollowerType::Object;
  else if (type == "Path")
    out.FollowerType = SplineFollowerType::Path;
  else
    r.Fail("FollowerType", "\"Object\" or \"Path\"");

  const JsonReader points = r.Child("ControlPoints");
  if (!points.IsArray()) points.Fail("a list of control points [x, y, z]");
  // The step reaches control point NodesStartOffset + 1; the labels reach point 14.
  const int needed = std::max(MinimumControlPoints, out.NodesStartOffset + 2);
  // With the default offset of 4, needed is max(15, 6) = 15. An offset of 20 needs 22 points, so
  // that both ends of the step, points 20 and 21, exist.
  if (static_cast<int>(points.Size()) < needed)
    points.Fail("at least " + std::to_string(needed) +
                " control points (numbers on points 4 to 14, the step to point " +
                std::to_string(out.NodesStartOffset + 1) + ")");
  for (size_t i = 0; i < points.Size(); ++i) {
    const JsonReader point = points.At(i);
    const glm::vec3 p = point.As<glm::vec3>();
    // Fails on the element's own reader, not on the list's, so the report concerns the one bad
    // point.
    if (!Finite(p)) point.Fail("a finite position");
    out.ControlPoints.push_back(p);
  }
  out.TransitionSmoothing = SmoothingConfiguration::FromJson(r.Child("TransitionSmoothing"), db);
  out.Bounce = BounceConfiguration::FromJson(r.Child("Bounce"), db);
  r.RejectUnknownFields();
  return out;
}

RoadMapDesign RoadMapDesign::Load(ContentDatabase& db) {
  return db.Transaction(
      [&] { return FromJson(JsonReader(db.Document(ResourcePath), Resources::FileName(ResourcePath)), db); });
}

void RoadMapDesign::RegisterContentCheck() {
  ContentCheck::AddCheck("road map", [](ContentDatabase& db) { (void)Load(db); });
}

}  // namespace mf
