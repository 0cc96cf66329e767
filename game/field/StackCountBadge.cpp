/*
 * Keeps a count such as "x3" beside the top coin of a slot. SetParts must supply the slot and
 * badge before Refresh can do anything; Refresh then takes the stack from the field, its run from
 * TopRun, and moves or hides the badge. _hidden spares repeated hiding while the field moves, and
 * _shown spares rebuilding an unchanged text.
 */
#include "game/field/StackCountBadge.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"

namespace mf {

namespace {
// Above and to the right of the top coin, toward the camera.
constexpr glm::vec3 Offset{0.30f, 0.16f, -0.22f};
}  // namespace

void StackCountBadge::SetParts(FieldSlot* slot, GameObject* badge, TextMesh* text) {
  _slot = slot;
  _badge = badge;
  _text = text;
  if (badge) Hide(*badge);
}

void StackCountBadge::Hide(GameObject& badge) {
  badge.SetActive(false);
  _hidden = true;
}

bool StackCountBadge::Visible() const {
  const GameObject* badge = _badge.Get();
  return badge && badge->ActiveSelf();
}

int StackCountBadge::TopRun(const PlayingField& field, const FieldSlot& slot) {
  const CoinStack* stack = field.StackAt(slot.Coords());
  if (!stack || stack->empty()) return 0;
  const Coin* top = stack->back().Get();
  if (!top || !top->Data() || top->Data()->Type() != CoinType::Mergeable) return 0;
  int run = 0;
  // The back of the stack is its top. The walk stops at the first other kind, so red, blue, red,
  // red from bottom to top gives 2: the lowest red is cut off by the blue.
  for (auto it = stack->rbegin(); it != stack->rend(); ++it) {
    const Coin* coin = it->Get();
    if (!coin || coin->Data() != top->Data()) break;
    ++run;
  }
  return run;
}

void StackCountBadge::Refresh(const PlayingField& field, bool resting) {
  if (!resting && _hidden) return;
  GameObject* badge = _badge.Get();
  FieldSlot* slot = _slot.Get();
  if (!badge || !slot) return;
  if (!resting) {
    Hide(*badge);
    return;
  }
  const CoinStack* stack = field.StackAt(slot->Coords());
  const Coin* top = stack && !stack->empty() ? stack->back().Get() : nullptr;
  const int run = top ? TopRun(field, *slot) : 0;
  // Without a top coin run is 0, so the first test settles the condition before top is
  // dereferenced.
  if (run < 2 || !top->Visible()) {
    Hide(*badge);
    return;
  }
  badge->SetActive(true);
  _hidden = false;
  badge->GetTransform().SetPosition(top->GetTransform().Position() + Offset);
  if (run != _shown) {
    _shown = run;
    if (TextMesh* text = _text.Get()) text->SetText("x" + std::to_string(run));
  }
}

}  // namespace mf
