/*
 * Turns level data into world objects inside the build callback given to World::Instantiate. A
 * full level and a bare field share AddField, which creates the slots and hands the field a design
 * linked to them. Build then adds the Level component, copies the file's values into it and ties
 * level and field to each other.
 */
#include "game/flow/LevelBuilder.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"

namespace mf {

namespace {
GameObject& Mark(GameObject& parent, const std::string& name, const SceneMark& mark) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  go.GetTransform().SetPosition(mark.Position);
  go.GetTransform().SetEulerAngles(mark.EulerAngles);
  return go;
}
}  // namespace

// Works on a copy of the design, so the caller's stays without slot links and can be built from
// again. The component is added only after the loop, and its design arrives with a slot in each
// cell.
PlayingField& LevelBuilder::AddField(GameObject& fieldObject, const FieldDesign& design) {
  FieldPieces::RegisterTemplates();
  GameObject& container = fieldObject.GetWorld().Create("Container", &fieldObject.GetTransform());
  FieldDesign linked = design;
  for (int x = 0; x < linked.Columns; ++x)
    for (int y = 0; y < linked.Rows; ++y) {
      Cell& cell = linked.At(x, y);
      // A position in the file wins over the computed one. An unnamed cell at column 2, row 3 is
      // called "Slot 2,3".
      const glm::vec3 position = cell.Position ? *cell.Position : LevelFile::ComputedSlotPosition(linked, x, y);
      const std::string name = cell.Name.empty() ? "Slot " + std::to_string(x) + "," + std::to_string(y) : cell.Name;
      cell.Slot = FieldPieces::CreateSlot(container.GetTransform(), cell, position, name, linked.CoinYOffset);
    }
  auto& field = fieldObject.AddComponent<PlayingField>();
  field.SetDesign(std::move(linked));
  return field;
}

// The callback hands the field out through the captured pointer. The root stands at the parent's
// position, or at the origin without a parent.
PlayingField* LevelBuilder::BuildField(World& world, const FieldDesign& design, Transform* parent) {
  PlayingField* field = nullptr;
  world.Instantiate([&](GameObject& root) { field = &AddField(root, design); }, parent,
                    parent ? parent->Position() : glm::vec3(0.f), "Field");
  return field;
}

LevelBuilder::Built LevelBuilder::Build(World& world, const LevelFile& file, Transform* parent) {
  Built built;
  GameObject& root = world.Instantiate(
      [&](GameObject& levelObject) {
        GameObject& fieldObject = world.Create("Field", &levelObject.GetTransform());
        built.Field = &AddField(fieldObject, file.Field);
        auto& level = levelObject.AddComponent<Level>();
        level.SetLevelType(file.LevelType);
        level.SetInitMmCameraLocation(&Mark(levelObject, "InitMmCameraLocation", file.InitMmCameraLocation));
        level.SetMmCameraLocation(&Mark(levelObject, "MmCameraLocation", file.MmCameraLocation));
        level.SetAPCameraLocation(&Mark(levelObject, "APCameraLocation", file.APCameraLocation));
        level.SetTarget(&Mark(levelObject, "Target", file.Target));
        level.SetField(built.Field);
        // The setter receives a copy, so two levels built from one file count against goals at
        // different addresses.
        level.SetGoals(file.Goals);
        level.SetMoves(file.Moves);
        level.SetMovesEnabled(file.MovesEnabled);
        level.SetMovesUnlimited(file.MovesUnlimited);
        level.SetOrthographicCameraSize(file.OrthographicCameraSize);
        level.SetTutorialAct(file.TutorialAct);
        level.SetTutorialStages(file.TutorialStages);
        // Level and field each need the other, so the back link waits until both components exist.
        built.Field->SetLevel(&level);
        built.LevelComponent = &level;
      },
      parent, parent ? parent->Position() : glm::vec3(0.f), file.Name.empty() ? "Level" : file.Name);
  built.Root = &root;
  return built;
}

}  // namespace mf
