/*
 * Records an object tree's state at construction and writes it back when the tree is reused. The
 * constructor walks the tree through Capture, which fills flat lists of handles paired with the
 * values seen. Restore renews those handles, checks that the recorded tree is intact, destroys
 * later additions and only then writes the values back. The recorded values do not change after
 * construction, so one snapshot serves repeated restores.
 */
#include "game/field/PieceSnapshot.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"

namespace mf {

PieceSnapshot::PieceSnapshot(GameObject& root) { Capture(root); }

// Pushes the object before descending into its children, which keeps the root at the front of
// _nodes, where Restore looks for it.
void PieceSnapshot::Capture(GameObject& go) {
  const Transform& t = go.GetTransform();
  _nodes.push_back({&go, go.ActiveSelf(), t.LocalPosition(), t.LocalRotation(), t.LocalScale(), go.Components().size()});
  for (const auto& owned : go.Components()) {
    Component* c = owned.get();
    _parts.push_back({c, c->Enabled()});
    // The component is in _parts already; these casts add the extra state of at most one kind to a
    // second list.
    if (auto* r = dynamic_cast<MeshRenderer*>(c))
      _renderers.push_back({r, r->GetMesh(), r->GetMaterial(), r->Tint, r->Opacity()});
    else if (auto* text = dynamic_cast<TextMesh*>(c))
      _texts.push_back({text, text->Text(), text->GetSize(), text->Color, text->OutlineColor, text->OutlineWidth,
                        text->Opacity()});
    else if (auto* clips = dynamic_cast<ClipPlayer*>(c))
      _clipPlayers.emplace_back(clips);
    else if (auto* animator = dynamic_cast<Animator*>(c))
      _animators.emplace_back(animator);
  }
  for (Transform* child : t.Children()) Capture(child->Owner());
}

bool PieceSnapshot::Built(const GameObject& go) const {
  return std::any_of(_nodes.begin(), _nodes.end(), [&](const Node& n) { return n.Object.Get() == &go; });
}

bool PieceSnapshot::Restore(GameObject& root) {
  // Every handle is followed before the first check, since the checks and the writes below all
  // read through them.
  for (Node& n : _nodes) n.Object.Follow();
  for (Part& p : _parts) p.Target.Follow();
  for (Renderer& r : _renderers) r.Target.Follow();
  for (Text& t : _texts) t.Target.Follow();
  for (auto& player : _clipPlayers) player.Follow();
  for (auto& animator : _animators) animator.Follow();
  if (_nodes.empty() || _nodes.front().Object.Get() != &root) return false;
  // The count catches an added component, the loop over _parts a removed one: with three
  // components, one swapped for another still counts three, but the old one's handle is empty.
  for (const Node& n : _nodes)
    if (!n.Object || n.Object->Components().size() != n.Components) return false;
  for (const Part& p : _parts)
    if (!p.Target) return false;

  // Whatever was hung under the piece during its use goes with that use.
  std::vector<GameObject*> strays;
  // Strays are gathered first because detaching one changes the child lists walked here. Only the
  // top of an added subtree is listed, as the walk looks just below recorded objects.
  for (const Node& n : _nodes)
    for (Transform* child : n.Object->GetTransform().Children())
      if (!Built(child->Owner())) strays.push_back(&child->Owner());
  for (GameObject* stray : strays) {
    stray->GetTransform().SetParent(nullptr, false);
    stray->GetWorld().Destroy(stray);
  }

  for (size_t i = 0; i < _nodes.size(); ++i) {
    const Node& n = _nodes[i];
    Transform& t = n.Object->GetTransform();
    // Index 0 is the root, whose rotation and scale are still put back below.
    if (i > 0) {
      n.Object->SetActive(n.Active);
      t.SetLocalPosition(n.Position);
    }
    t.SetLocalRotation(n.Rotation);
    t.SetLocalScale(n.Scale);
  }
  for (const Part& p : _parts) p.Target->SetEnabled(p.Enabled);
  for (const Renderer& r : _renderers) {
    MeshRenderer* target = r.Target.Get();
    if (target->GetMesh() != r.MeshShown) target->SetMesh(r.MeshShown);
    target->SetMaterial(r.MaterialShown);
    target->Tint = r.Tint;
    target->SetOpacity(r.Opacity);
  }
  // Clips, states, triggers and listeners of the last use end with it.
  for (const auto& ref : _clipPlayers) {
    ClipPlayer* player = ref.Get();
    player->EventFired.Clear();
    player->SetAmbient(false);
    player->Stop();
  }
  for (const auto& ref : _animators) {
    Animator* animator = ref.Get();
    animator->EventFired.Clear();
    animator->SetAmbient(false);
    animator->ClearTriggers();
  }
  for (const Text& t : _texts) {
    TextMesh* target = t.Target.Get();
    if (target->Text() != t.Shown) target->SetText(t.Shown);
    if (target->GetSize() != t.Size) target->SetSize(t.Size);
    target->Color = t.Color;
    target->OutlineColor = t.OutlineColor;
    target->OutlineWidth = t.OutlineWidth;
    target->SetOpacity(t.Opacity);
  }
  return true;
}

}  // namespace mf
