#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/tween/Ease.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/content/SmoothingConfiguration.hpp"
#include "game/road/SplineFollowerType.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// The road map's authored values, read from "world/Road Map".
struct RoadMapDesign {
  static constexpr const char* ResourcePath = "world/Road Map";
  // Points 4 to 14 carry the numbers.
  static constexpr int MinimumControlPoints = 15;

  int NodesStartOffset = 4;
  float VerticalDistance = 2.5f;
  float MovementDuration = 1.f;
  Ease MovementEase = Ease::InOutSine;
  SplineFollowerType FollowerType = SplineFollowerType::Path;
  std::vector<glm::vec3> ControlPoints;
  SmoothingConfiguration TransitionSmoothing;
  BounceConfiguration Bounce;

  // Throws ContentError naming the file and field of the first absurd value.
  static RoadMapDesign FromJson(const JsonReader& r, ContentDatabase& db);
  static RoadMapDesign Load(ContentDatabase& db);
  static void RegisterContentCheck();
};

}  // namespace mf
