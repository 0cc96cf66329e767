/*
 * Builds a row of segments, each standing for one integer, and colours the chosen one. Create ties
 * every segment's button to the Chosen event, and a click does no more than raise it. The colours
 * and the stored value change in UpdateChoice, so a listener on Chosen has to call it to move the
 * highlight.
 */
#include "game/ui/SettingsWindowChoice.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

void SettingsWindowChoice::UpdateChoice(int32_t value) {
  // Stored even when no segment carries it: Value() then returns it while every segment shows the
  // off colour.
  _value = value;
  for (const Segment& s : _segments)
    if (Image* back = s.Back.Get()) back->SetColor(s.Value == value ? _enabledColor : _disabledColor);
}

// Looks up by value, not position; with duplicates the first segment wins, though UpdateChoice
// colours them all.
Button* SettingsWindowChoice::SegmentOf(int32_t value) const {
  for (const Segment& s : _segments)
    if (s.Value == value) return s.Press.Get();
  return nullptr;
}

const Image* SettingsWindowChoice::BackOf(int32_t value) const {
  for (const Segment& s : _segments)
    if (s.Value == value) return s.Back.Get();
  return nullptr;
}

void SettingsWindowChoice::OnDestroy() {
  // The click handlers hold this component by plain reference, so they are dropped before it goes
  // away.
  for (Segment& s : _segments) s.Click.Reset();
}

// [SECTION] Default look

SettingsWindowChoice& SettingsWindowChoice::Create(GameObject& parent, const std::string& name,
                                                   const std::string& caption, const std::vector<Option>& options,
                                                   float y) {
  World& world = parent.GetWorld();
  GameObject& row = world.Create(name + "Choice", &parent.GetTransform());
  RectTransform& rowRect = RectTransform::Of(row);
  rowRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rowRect.SetAnchoredPosition({0.f, y});
  rowRect.SetSizeDelta({760.f, 150.f});

  GameObject& captionGo = world.Create("Caption", &row.GetTransform());
  RectTransform& captionRect = RectTransform::Of(captionGo);
  captionRect.SetAnchors({0.f, 0.f}, {0.5f, 1.f});
  captionRect.SetSizeDelta({0.f, 0.f});
  Label& label = captionGo.AddComponent<Label>();
  label.SetText(caption);
  label.SetFontSize(54.f);
  label.SetAlignment(TextAnchor::MiddleLeft);

  SettingsWindowChoice& choice = row.AddComponent<SettingsWindowChoice>();
  constexpr float SegmentWidth = 124.f, Gap = 10.f;
  const float count = static_cast<float>(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject& segment = world.Create("Segment " + options[i].Text, &row.GetTransform());
    RectTransform& rect = RectTransform::Of(segment);
    rect.SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
    rect.SetPivot({1.f, 0.5f});
    // Anchor and pivot sit on the right edge, so offsets run leftwards from the last segment: with
    // three options the step is 124 + 10 = 134, giving -268, -134 and 0.
    rect.SetAnchoredPosition({-(count - 1.f - static_cast<float>(i)) * (SegmentWidth + Gap), 0.f});
    rect.SetSizeDelta({SegmentWidth, 110.f});
    Image& back = segment.AddComponent<Image>();
    back.SetSprite(Sprite::RoundedRect(36.f));
    Button& button = segment.AddComponent<Button>();
    GameObject& text = world.Create("Label", &segment.GetTransform());
    RectTransform::Of(text).Stretch();
    Label& value = text.AddComponent<Label>();
    value.SetText(options[i].Text);
    value.SetFont("Bold");
    value.SetFontSize(40.f);
    value.SetWrap(false);
    const int32_t v = options[i].Value;
    Segment s;
    s.Value = v;
    s.Press = &button;
    s.Back = &back;
    s.Click = button.OnClick.Subscribe([&choice, v] { choice.Chosen.Raise(v); });
    choice._segments.push_back(std::move(s));
  }
  // The first option starts out chosen, or 0 when there are none; Chosen is not raised for it.
  choice.UpdateChoice(options.empty() ? 0 : options.front().Value);
  return choice;
}

}  // namespace mf
