/*
 * Opens the choice list as a separate canvas object and tears it down on a pick, an outside click,
 * a disable or destruction. Show builds a cover, a panel and one button per option, and Hide
 * releases the subscriptions, item references and list root together. The setters keep the
 * selected index clamped and the caption in step with it, and only SetValue raises the change
 * event.
 */
#include "engine/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

int Dropdown::Clamp(int index) const {
  // Without this the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (_options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  _options = std::move(options);
  _value = Clamp(_value);
  RefreshCaption();
  // The open rows hold copies of the old texts and indices, so the list is built again. With no
  // options left, Show returns early and the list stays closed.
  if (IsExpanded()) {
    Hide();
    Show();
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  auto all = _options;
  all.insert(all.end(), options.begin(), options.end());
  SetOptions(std::move(all));
}

void Dropdown::SetValue(int index) {
  int v = Clamp(index);
  // Compared after clamping: with three options and index 2 selected, SetValue(9) changes nothing
  // and raises nothing.
  if (v == _value) return;
  SetValueWithoutNotify(v);
  OnValueChanged.Raise(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  _value = Clamp(index);
  RefreshCaption();
}

void Dropdown::SetCaptionLabel(Label* label) {
  _caption = label;
  RefreshCaption();
}

void Dropdown::RefreshCaption() {
  // The index is 0 even with no options, so the empty case must be caught before indexing.
  if (Label* l = _caption.Get()) l->SetText(_options.empty() ? std::string() : _options[static_cast<size_t>(_value)]);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (IsExpanded() || _options.empty()) return;
  Canvas* own = RectTransform::Of(Owner()).GetCanvas();
  World& world = GetWorld();

  GameObject& root = world.Create(Owner().Name() + " List");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.SetSortOrder(ListSortOrder);
  // Matching the dropdown's own canvas scaling keeps the style's sizes in the same units; outside
  // a canvas the new one keeps its defaults.
  if (own) {
    canvas.SetReferenceResolution(own->ReferenceResolution());
    canvas.SetScaleMode(own->ScaleMode());
  }
  _list = &root;

  // A clear cover over the whole screen: a click outside the list closes it.
  GameObject& blocker = world.Create("Blocker", &root.GetTransform());
  RectTransform::Of(blocker).Stretch();
  blocker.AddComponent<Image>().SetColor(ColorClear);
  ObjectRef<Dropdown> self = this;
  _listSubscriptions += blocker.AddComponent<PointerEvents>().PointerClick.Subscribe([self](const PointerEventData&) {
    if (self) self->Hide();
  });

  // Place the panel under the dropdown, or above it when the screen has no room below.
  auto& me = RectTransform::Of(Owner());
  UIRect screen = me.ScreenRect();
  glm::vec2 topLeft = canvas.ScreenToCanvas(screen.Min);
  glm::vec2 bottomRight = canvas.ScreenToCanvas(screen.Max());
  float width = bottomRight.x - topLeft.x;
  // Canvas y is measured up from the bottom edge, so the dropdown's lower edge is itself the room
  // below.
  float below = bottomRight.y, above = canvas.Size().y - topLeft.y;
  float itemHeight = _style.ItemHeight;
  float wanted = itemHeight * static_cast<float>(_options.size());
  float room = std::max(below, above);
  // Rows shrink evenly to fit the larger side: 20 options of 90 want 1800, and with 1200 of room
  // each gets 60.
  if (wanted > room && room > 0.f) {
    itemHeight = room / static_cast<float>(_options.size());
    wanted = room;
  }
  // Opens upwards only when the list does not fit below and there is more room above: 450 wanted
  // with 300 below and 1500 above goes up.
  bool down = below >= wanted || below >= above;

  GameObject& panel = world.Create("Panel", &root.GetTransform());
  auto& panelRt = RectTransform::Of(panel);
  panelRt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  // The pivot is the panel edge that touches the dropdown, so the height extends away from it.
  panelRt.SetPivot({0.f, down ? 1.f : 0.f});
  panelRt.SetSizeDelta({width, wanted});
  panelRt.SetAnchoredPosition({topLeft.x, down ? bottomRight.y : topLeft.y});
  auto& back = panel.AddComponent<Image>();
  back.SetColor(_style.Background);
  back.SetSprite(Sprite::RoundedRect(_style.CornerRadius));

  _items.clear();
  for (size_t i = 0; i < _options.size(); ++i) {
    GameObject& item = world.Create("Item " + std::to_string(i), &panel.GetTransform());
    auto& rt = RectTransform::Of(item);
    rt.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt.SetPivot({0.5f, 1.f});
    // The anchors stretch across the panel, so -8 leaves 4 units free on each side. With a row
    // height of 90, row 2 spans 182 to 268 below the panel's top and row 3 starts at 272, a gap of
    // 4.
    rt.SetSizeDelta({-8.f, itemHeight - 4.f});
    rt.SetAnchoredPosition({0.f, -itemHeight * static_cast<float>(i) - 2.f});
    auto& image = item.AddComponent<Image>();
    image.SetColor(static_cast<int>(i) == _value ? _style.Selected : _style.Item);
    image.SetSprite(Sprite::RoundedRect(_style.CornerRadius * 0.5f));
    auto& button = item.AddComponent<Button>();
    int index = static_cast<int>(i);
    _listSubscriptions += button.OnClick.Subscribe([self, index] {
      if (!self) return;
      self->Hide();
      self->SetValue(index);
    });

    GameObject& text = world.Create("Text", &item.GetTransform());
    RectTransform::Of(text).Stretch({16.f, 16.f, 0.f, 0.f});
    auto& label = text.AddComponent<Label>();
    label.SetText(_options[i]);
    label.SetFont(_style.Font);
    // Shrunken rows shrink their text as well: a height of 50 caps the size at 35.
    label.SetFontSize(std::min(_style.FontSize, itemHeight * 0.7f));
    label.SetColor(_style.Text);
    label.SetAlignment(TextAnchor::MiddleLeft);
    label.SetWrap(false);
    _items.emplace_back(&item);
  }
}

void Dropdown::Hide() {
  _listSubscriptions.Clear();
  _items.clear();
  if (GameObject* list = _list.Get()) {
    // Switched off now so it stops catching touches this frame; destroyed at the frame's end.
    list->SetActive(false);
    list->GetWorld().Destroy(list);
  }
  // Makes IsExpanded false at once, although the object lives until the frame's end; SetOptions
  // relies on this to call Show straight after Hide.
  _list.Reset();
}

std::vector<GameObject*> Dropdown::ListItems() const {
  std::vector<GameObject*> out;
  for (auto& item : _items)
    if (GameObject* go = item.Get()) out.push_back(go);
  return out;
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

// The list is created without a parent, not under the dropdown, so it has to be closed explicitly
// here.
void Dropdown::OnDestroy() { Hide(); }

}  // namespace mf
