/*
 * Keeps the canvases in order, lays them out, finds what lies under the pointer and sends pointer
 * and keyboard events. Walk is the single layout pass: it places a canvas's objects from parent to
 * child and can list them in drawing order, and HitIn reads that list backwards to find the
 * topmost target. ProcessPointer builds on both, comparing each frame with the hover, press and
 * position kept from the one before. Canvases, targets and focus are held as ObjectRefs and looked
 * up again before use, because handlers may destroy objects at any point.
 */
#include "engine/ui/UISystem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIComponents.hpp"

namespace mf {

// The first call also registers Reset with EngineContext; the static initialiser makes sure this
// happens once.
UISystem& UISystem::Get() {
  static UISystem instance;
  static const bool joined = [] {
    EngineContext::AddReset([] { instance.Reset(); });
    return true;
  }();
  (void)joined;
  return instance;
}

// [SECTION] Screen and canvases

void UISystem::SetScreenSize(glm::ivec2 pixels) { _screen = glm::max(pixels, glm::ivec2(1)); }

// Removing first prevents duplicates and also renews the order. If A has sequence 1 and B has 2,
// adding A again gives it 3, which puts it above B at an equal sort order.
uint64_t UISystem::AddCanvas(Canvas* canvas) {
  RemoveCanvas(canvas);
  _layers.push_back({canvas, ++_sequence});
  return _sequence;
}

// Entries whose canvas no longer exists are dropped on the same occasion.
void UISystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(_layers, [&](const Layer& l) { return !l.Target || l.Target.Get() == canvas; });
}

const std::vector<Canvas*>& UISystem::Canvases() const {
  // _live points into _layers, so its pointers hold only until a canvas is added or removed. It is
  // refilled on each call and not read elsewhere.
  _live.clear();
  for (const auto& l : _layers)
    if (Canvas* c = l.Target.Get(); c && c->IsActiveAndEnabled()) _live.push_back(&l);
  // Sequences are unique, so a plain sort (which needs no buffer) gives the one order.
  std::sort(_live.begin(), _live.end(), [](const Layer* a, const Layer* b) {
    int sa = a->Target->SortOrder(), sb = b->Target->SortOrder();
    return sa != sb ? sa < sb : a->Sequence < b->Sequence;
  });
  _canvases.clear();
  for (const Layer* l : _live) _canvases.push_back(l->Target.Get());
  return _canvases;
}

// [SECTION] Layout

void UISystem::Walk(GameObject& go, const UIComponents& parts, const glm::mat4& parentToCanvas,
                    const UIRect& parentRect, const CanvasGroup::Effect& parentGroups, std::vector<Element>* out) {
  // The groups' effect is combined on the way down, so each element carries the result of all
  // groups above it.
  CanvasGroup::Effect groups = parts.HasGroups ? CanvasGroup::Combine(go, parentGroups) : parentGroups;
  glm::mat4 toCanvas(1.f);
  UIRect rect = parentRect;
  if (RectTransform* rt = parts.Rect) {
    // Arranging comes before this element is measured and its children are walked, so its changes
    // count in the same pass.
    if (parts.Layout) parts.Layout->Arrange();
    if (rt->_canvasSelf) {
      // A canvas is the origin of its own space: the matrix stays identity and its rectangle
      // starts at zero.
      rect = UIRect{glm::vec2(0.f), rt->_canvasSelf->Size()};
    } else {
      toCanvas = parentToCanvas * rt->PlaceAndMatrix(parentRect);
      glm::vec2 size = rt->SizeIn(parentRect);
      // The local origin is the pivot. A size of (100, 40) with pivot (0.5, 0.5) gives a rectangle
      // starting at (-50, -20).
      rect = UIRect{-rt->Pivot() * size, size};
    }
    // Added before its children, so a parent is drawn beneath them.
    if (out) out->push_back({rt, toCanvas, rect, groups});
  } else {
    // An object without a RectTransform is not listed, but its transform still moves its children,
    // which are laid out against the rectangle inherited from above.
    toCanvas = parentToCanvas * go.GetTransform().LocalMatrix();
  }
  for (Transform* t : go.GetTransform().Children()) {
    GameObject& child = t->Owner();
    if (!child.ActiveSelf()) continue;
    UIComponents childParts = UIComponents::Of(child);
    // A canvas below another is a layer of its own.
    if (childParts.Layer) continue;
    Walk(child, childParts, toCanvas, rect, groups, out);
  }
}

// Elements are appended; the caller clears the list. An inactive canvas adds nothing.
void UISystem::CollectElements(Canvas& canvas, std::vector<Element>& out) {
  GameObject& root = canvas.Owner();
  if (!root.ActiveInHierarchy()) return;
  canvas.Rect();
  // Placement starts afresh at the canvas, but groups on the objects above it still apply.
  CanvasGroup::Effect above = root.Parent() ? CanvasGroup::EffectOn(*root.Parent()) : CanvasGroup::Effect{};
  Walk(root, UIComponents::Of(root), glm::mat4(1.f), UIRect{}, above, &out);
}

void UISystem::UpdateLayout() {
  const std::vector<Canvas*> canvases = Canvases();  // layout handlers may enable canvases
  for (Canvas* c : canvases) {
    GameObject& root = c->Owner();
    c->Rect();
    CanvasGroup::Effect above = root.Parent() ? CanvasGroup::EffectOn(*root.Parent()) : CanvasGroup::Effect{};
    Walk(root, UIComponents::Of(root), glm::mat4(1.f), UIRect{}, above, nullptr);
  }
}

// Starts from the parent's existing matrix and rectangle, so the ancestors are not arranged again.
void UISystem::LayoutSubtree(RectTransform& root) {
  GameObject& go = root.Owner();
  UIRect parentRect;
  glm::mat4 parentToCanvas = root.ParentToCanvas(parentRect);
  CanvasGroup::Effect above = go.Parent() ? CanvasGroup::EffectOn(*go.Parent()) : CanvasGroup::Effect{};
  Walk(go, UIComponents::Of(go), parentToCanvas, parentRect, above, nullptr);
}

// [SECTION] Hit tests

GameObject* UISystem::HitIn(const std::vector<Element>& elements, glm::vec2 canvasPoint) {
  // Backwards through the drawing order, so the element drawn last is tried first.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const Element& e = *it;
    if (!e.Groups.BlocksRaycasts) continue;
    GameObject& go = e.Rect->Owner();
    // Only graphics and pointer handlers catch rays: skip the inverse for anything else.
    bool catcher = false;
    for (const auto& c : go.Components()) {
      const UIComponents::Kind& kind = UIComponents::KindOf(*c);
      if (kind.Graphic || kind.PointerHandler) {
        catcher = true;
        break;
      }
    }
    if (!catcher) continue;
    const glm::mat4& m = e.ToCanvas;
    // The determinant is the factor by which the matrix scales area. A scale of 0.001 on both axes
    // gives 1e-6 and passes; a zero scale on either axis gives 0, and the matrix has no inverse.
    float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (std::abs(det) < 1e-12f) continue;  // scaled to nothing
    glm::vec2 local = glm::vec2(glm::inverse(m) * glm::vec4(canvasPoint, 0.f, 1.f));
    if (!e.Local.Contains(local)) continue;
    // Graphics are asked first, with their own shape test. The handlers below let an object
    // without a hit graphic still catch the pointer anywhere in its rectangle.
    for (const auto& c : go.Components()) {
      if (c->IsDestroyed() || !UIComponents::KindOf(*c).Graphic) continue;
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g->IsActiveAndEnabled() && g->RaycastTarget() && g->HitTest(local, e.Local)) return &go;
    }
    for (const auto& c : go.Components()) {
      if (!UIComponents::KindOf(*c).PointerHandler) continue;
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (c->IsActiveAndEnabled() && h->CatchesRaycasts()) return &go;
    }
  }
  return nullptr;
}

// Lays out canvases from the top and stops at the first hit, so those below it are left alone.
GameObject* UISystem::Raycast(glm::vec2 screen) {
  const std::vector<Canvas*> layers = Canvases();
  std::vector<Element> elements;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    elements.clear();
    CollectElements(**it, elements);
    if (GameObject* hit = HitIn(elements, (*it)->ScreenToCanvas(screen))) return hit;
  }
  return nullptr;
}

GameObject* UISystem::LayoutAndRaycast(glm::vec2 screen) {
  // Every canvas is laid out (the frame's layout pass), and the hit found on the way.
  const std::vector<Canvas*> layers = Canvases();
  std::vector<std::vector<Element>> perLayer(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) CollectElements(*layers[i], perLayer[i]);
  // The index is tested and then lowered, so three layers are visited as 2, 1, 0 and an empty list
  // is never entered.
  for (size_t i = layers.size(); i-- > 0;)
    if (GameObject* hit = HitIn(perLayer[i], layers[i]->ScreenToCanvas(screen))) return hit;
  return nullptr;
}

// [SECTION] Pointer

UISystem::Handlers UISystem::HandlersOn(GameObject& go) {
  // References rather than pointers, so that Send can notice a handler destroyed by an earlier
  // one.
  Handlers out;
  for (const auto& c : go.Components())
    if (UIComponents::KindOf(*c).PointerHandler && c->IsActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

template <class Fn>
void UISystem::Send(const ObjectRef<GameObject>& target, Fn&& fn) {
  GameObject* go = target.Get();
  if (!go) return;
  // Handlers may destroy or switch off anything; each is checked again before its call.
  for (auto& ref : HandlersOn(*go))
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

void UISystem::CancelPress() {
  // The pressed object gets its up event at the last known position, but no click.
  if (_pressed) {
    PointerEventData data;
    data.Position = _lastPosition;
    data.PressPosition = _pressPosition;
    data.Pressed = _pressed;
    Send(_pressed, [&](PointerHandler& h) { h.OnPointerUp(data); });
  }
  _pressed.Reset();
  _pressOnUI = false;
  _dragging = false;
}

bool UISystem::ProcessPointer(const PointerFrame& frame) {
  // A pointer that rests and presses nothing sends no events: no layout or hit test needed.
  // (Drawn frames lay the canvases out anyway; nothing reacts to a hover alone.)
  bool moved = _hadPointerFrame && frame.Position != _lastPosition;
  if (_hadPointerFrame && !frame.Down && !frame.Up && !frame.Held && !moved && !_pressed) return false;
  _hadPointerFrame = true;
  GameObject* hit = LayoutAndRaycast(frame.Position);

  // Objects under the pointer that listen, nearest first.
  std::vector<ObjectRef<GameObject>> chain;
  // The hit object itself may have no handler: for a plain label inside a button, the chain starts
  // at the button, followed by any listening ancestors.
  for (GameObject* go = hit; go; go = go->Parent())
    if (!HandlersOn(*go).empty()) chain.emplace_back(go);
  auto inChain = [&](const ObjectRef<GameObject>& r) {
    return std::find(chain.begin(), chain.end(), r) != chain.end();
  };

  PointerEventData data;
  data.Position = frame.Position;
  data.Delta = frame.Position - _lastPosition;
  data.Hit = hit;
  data.PressPosition = _pressPosition;
  data.Pressed = _pressed;
  data.Dragging = _dragging;

  // Exits before enters, so a handler sees its own leave before the next one's arrival.
  auto previous = std::move(_hovered);
  // Stored before any event is sent. The loops below compare the local lists, so a handler that
  // changes _hovered does not disturb them.
  _hovered = chain;
  for (auto& old : previous)
    if (!inChain(old)) Send(old, [&](PointerHandler& h) { h.OnPointerExit(data); });
  for (auto& now : chain)
    if (std::find(previous.begin(), previous.end(), now) == previous.end())
      Send(now, [&](PointerHandler& h) { h.OnPointerEnter(data); });

  bool pressedOnUI = false;
  if (frame.Down) {
    // A second press without a release in between first ends the old one.
    if (_pressed) CancelPress();
    // Any hit counts as a press on the UI, even when nothing in the chain listens. A bare
    // background image therefore hides the press from the world while _pressed stays empty.
    _pressOnUI = pressedOnUI = hit != nullptr;
    _pressPosition = data.PressPosition = frame.Position;
    _dragging = data.Dragging = false;
    _pressed = chain.empty() ? ObjectRef<GameObject>() : chain.front();
    data.Pressed = _pressed;
    // A press anywhere but on the focused field ends its editing.
    if (InputField* field = Focused(); field && !(_pressed == &field->Owner())) SetFocus(nullptr);
    // Sent after the focus was cleared, so a field that takes focus in its handler keeps it.
    Send(_pressed, [&](PointerHandler& h) { h.OnPointerDown(data); });
  } else if (frame.Held && _pressed && data.Delta != glm::vec2(0.f)) {
    // Any movement while held is a drag, with no minimum distance. It goes to the pressed object
    // even after the pointer has left it.
    _dragging = data.Dragging = true;
    Send(_pressed, [&](PointerHandler& h) { h.OnDrag(data); });
  }

  if (frame.Up) {
    // The press is cleared before the events, so PressedObject() is already null inside the
    // handlers, while data still names the object.
    ObjectRef<GameObject> pressed = _pressed;
    _pressed.Reset();
    data.Pressed = pressed;
    Send(pressed, [&](PointerHandler& h) { h.OnPointerUp(data); });
    // A click needs the release to be over the pressed object or something inside it. Sliding off
    // and releasing gives only the up event; sliding back first gives both. Having dragged does
    // not prevent the click.
    if (pressed && inChain(pressed)) Send(pressed, [&](PointerHandler& h) { h.OnPointerClick(data); });
    _pressOnUI = false;
    _dragging = false;
  }
  _lastPosition = frame.Position;
  return pressedOnUI;
}

// [SECTION] Keyboard

InputField* UISystem::Focused() const {
  auto* field = dynamic_cast<InputField*>(_focus.Get());
  return field && field->IsActiveAndEnabled() ? field : nullptr;
}

void UISystem::SetFocus(InputField* field) {
  // Read without the enabled check of Focused(), so a field that was switched off is still told
  // that it lost focus.
  auto* old = dynamic_cast<InputField*>(_focus.Get());
  if (old == field) return;
  // Changed before the callbacks, so both fields see the new focus if they ask.
  _focus = field;
  if (old) old->FocusChanged(false);
  if (field) field->FocusChanged(true);
}

bool UISystem::HandleEvent(const SDL_Event& event) {
  InputField* field = Focused();
  if (!field) {
    if (_focus) SetFocus(nullptr);  // it was switched off while editing
    return false;
  }
  return field->HandleEvent(event);
}

// No events are sent. _sequence keeps counting, so canvases added later still get new numbers.
void UISystem::Reset() {
  _layers.clear();
  _hovered.clear();
  _pressed.Reset();
  _focus.Reset();
  _pressOnUI = _dragging = _hadPointerFrame = false;
  _screen = DefaultScreen;
  _lastPosition = _pressPosition = glm::vec2(0.f);
}

}  // namespace mf
