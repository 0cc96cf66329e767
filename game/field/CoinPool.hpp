#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Coin;
class CoinData;
class GameObject;

// The field's spare coin pieces. A turn consumes, breaks and spawns coins all the time; a
// piece that leaves the field comes back here at the end of its frame, reset to how its
// builder made it, and the next coin of the same template reuses it instead of building
// some seventeen objects anew. The pool's object is inactive, so spares neither draw nor
// animate.
class CoinPool : public Component {
public:
  // A coin piece of the kind's template under the slot object, at its position, in the
  // state a new one starts in: a spare when there is one, else a new piece.
  Coin* Take(GameObject& slotObject, const CoinData* data);
  // The coin leaves the field at the end of the frame, as a destroyed one would: its
  // handles, delayed calls and tweens end there. A coin the pool did not make is destroyed.
  static void Release(Coin& coin);

  size_t SpareCount() const;

private:
  // At the end of the frame of a Release: resets the piece and keeps it. False when the
  // piece cannot be reused (its parts changed); it is destroyed then.
  bool TakeBack(Coin& coin);

  std::map<std::string, std::vector<ObjectRef<Coin>>> _spares;  // by template name
};

}  // namespace mf
