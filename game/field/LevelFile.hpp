#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/LevelGoal.hpp"
#include "game/content/LevelType.hpp"
#include "game/content/TutorialActData.hpp"
#include "game/content/TutorialStageData.hpp"
#include "game/field/FieldDesign.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// A position with an orientation in the world (angles in degrees).
struct SceneMark {
  glm::vec3 Position{0.f};
  glm::vec3 EulerAngles{0.f};
};

// One level as its file describes it: the level's own values and its field's design. The
// format is documented in docs/levels.md. Reading checks everything and reports the first
// fault as "file: /json/pointer: what was expected".
struct LevelFile {
  std::string Name;
  mf::LevelType LevelType = mf::LevelType::None;
  SceneMark InitMmCameraLocation;
  SceneMark MmCameraLocation;
  SceneMark APCameraLocation;
  SceneMark Target;
  std::vector<LevelGoal> Goals;
  int32_t Moves = 5;
  bool MovesEnabled = true;
  bool MovesUnlimited = false;
  float OrthographicCameraSize = 5.f;
  TutorialActData TutorialAct;
  // The staged tutorial of a tutorial level, in order; slots lie inside the field.
  std::vector<TutorialStageData> TutorialStages;
  FieldDesign Field;

  // Throws ContentError.
  static LevelFile Read(const JsonReader& r, ContentDatabase& db);
  // A level file anywhere on disk; errors name the path as given.
  static LevelFile Load(const std::filesystem::path& path, ContentDatabase& db);

  // Adds the check of every level under levels/ (the catalogue aside) to --check-content.
  static void RegisterContentCheck();

  // Where a slot stands under the field's container when its cell gives no position: odd
  // rows RowOffset to the right, even rows RowOffset to the left, so that odd rows sit half
  // a column (with the default layout) to the right of even rows; centred on the field.
  static glm::vec3 ComputedSlotPosition(const FieldDesign& field, int x, int y);
};

}  // namespace mf
