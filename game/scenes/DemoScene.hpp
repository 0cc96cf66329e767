#pragma once

namespace mf {

class World;

// A small showcase of the engine until the game's own scenes take over the default
// launch: coin stacks with their numbers on hexagonal tiles under an angled orthographic
// camera, a title and a button animated in, and a burst with a sound when a coin is tapped.
class DemoScene {
public:
  static void Build(World& world);
};

}  // namespace mf
