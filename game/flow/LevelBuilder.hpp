#pragma once

namespace mf {

class GameObject;
class Level;
class PlayingField;
class Transform;
class World;
struct FieldDesign;
struct LevelFile;

// Builds the objects of a level from its file: the level with its camera marks, its field
// and one slot object per cell at the cell's position (computed from the layout values when
// the file gives none). The lifecycle of everything built runs once the build is complete.
class LevelBuilder {
public:
  struct Built {
    GameObject* Root = nullptr;
    Level* LevelComponent = nullptr;
    PlayingField* Field = nullptr;
  };
  static Built Build(World& world, const LevelFile& file, Transform* parent = nullptr);
  // A field without a level (tests and tools): the field object, its container and slots.
  static PlayingField* BuildField(World& world, const FieldDesign& design, Transform* parent = nullptr);

private:
  static PlayingField& AddField(GameObject& fieldObject, const FieldDesign& design);
};

}  // namespace mf
