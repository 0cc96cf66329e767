#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class FieldSlot;
class PlayingField;
class TextMesh;

// A small count beside a slot's top coin: how many coins of the top kind the stack holds,
// so "enough of a kind evolve" can be seen. Shown for two or more, while the field rests.
class StackCountBadge : public Component {
public:
  void SetParts(FieldSlot* slot, GameObject* badge, TextMesh* text);
  // How many coins of the top coin's kind lie on top of each other (0 for none, or when
  // the top coin is no ordinary coin).
  static int TopRun(const PlayingField& field, const FieldSlot& slot);
  bool Visible() const;
  // Called by the field after every update: follows the top coin and shows its run while
  // the field rests, hides otherwise; reads the field only.
  void Refresh(const PlayingField& field, bool resting);

private:
  ObjectRef<FieldSlot> _slot;
  ObjectRef<GameObject> _badge;
  ObjectRef<TextMesh> _text;
  int _shown = -1;
  // Set when this badge hid itself; only it shows or hides the badge.
  bool _hidden = false;
  void Hide(GameObject& badge);
};

}  // namespace mf
