#pragma once
#include <functional>
#include <string>

#include "game/content/LevelType.hpp"

namespace mf {

class Level;
class Transform;
class World;

// One entry of the level catalogue: the level's name and kind, and how to copy it into the
// scene. Build creates the level's objects under `parent` (the lifecycle runs as for any new
// object) and returns its Level.
struct LevelTemplate {
  std::string Name;
  mf::LevelType LevelType = mf::LevelType::None;
  std::function<Level*(World& world, Transform* parent)> Build;
};

}  // namespace mf
