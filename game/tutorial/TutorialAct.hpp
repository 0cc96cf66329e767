#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class GameObject;
class PlayingField;

// A small script of one level that shows hints on its field once the field has appeared.
// It never locks the field. It lives on the level's object and ends with it; its pictures
// live on the tutorial layer of the screen and are destroyed with it.
class TutorialAct : public Component {
public:
  // Where the act puts its hand and marker (an element of the tutorial canvas).
  void SetLayer(GameObject* layer);
  // When the level starts; nothing in the base.
  virtual void Init() {}
  // When the field has appeared: starts the hints.
  virtual void Launch() = 0;
  // When the level ends; nothing in the base.
  virtual void Dispose(bool /*victory*/) {}
  // The hints are over (or the field is gone).
  bool Finished() const { return _finished; }

  // Uniform pick of an index below `count` (count > 0) from the acts' own generator: the
  // hints must never draw from the game's, or they would change how a seeded game plays.
  static size_t PickIndex(size_t count);
  // Restarts the acts' generator (tests, seeded runs).
  static void SeedPicks(uint32_t seed);

protected:
  GameObject* Layer() const { return _layer.Get(); }
  PlayingField* Field() const;
  // The level is being played: its UI is in the action phase and it has not been won.
  bool InPlay() const;
  void MarkFinished() { _finished = true; }

private:
  ObjectRef<GameObject> _layer;
  bool _finished = false;
};

}  // namespace mf
