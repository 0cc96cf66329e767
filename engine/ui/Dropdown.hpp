#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Selectable.hpp"

namespace mf {

class GameObject;
class Label;

// A choice of one option from a list. A click opens the list on a canvas of its own above
// every other layer, under the dropdown (or above it when there is no room below); a
// click on an option picks it, a click anywhere else closes the list.
class Dropdown : public Selectable {
public:
  struct ListStyle {
    float ItemHeight = 90.f;  // canvas units; less when the list would not fit the screen
    float FontSize = 40.f;
    std::string Font = "Body";
    Color Background{0.12f, 0.12f, 0.16f, 0.97f};
    Color Item{0.2f, 0.2f, 0.26f, 1.f};
    Color Selected{0.32f, 0.42f, 0.7f, 1.f};
    Color Text = ColorWhite;
    float CornerRadius = 12.f;
  };
  static constexpr int ListSortOrder = 30000;

  Event<int> OnValueChanged;

  const std::vector<std::string>& Options() const { return _options; }
  // Keeps the value if it is still an option, else clamps it (without raising the event).
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions() { SetOptions({}); }
  // The selected index (0 when there are no options).
  int Value() const { return _value; }
  // Clamped to the options; raises OnValueChanged on a change.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  Label* CaptionLabel() const { return _caption.Get(); }
  void SetCaptionLabel(Label* label);
  const ListStyle& Style() const { return _style; }
  void SetStyle(const ListStyle& s) { _style = s; }

  bool IsExpanded() const { return static_cast<bool>(_list); }
  void Show();
  void Hide();
  // The open list's option objects, in order (tests and the autoplay bot press them).
  std::vector<GameObject*> ListItems() const;

  void OnPointerClick(const PointerEventData&) override;

protected:
  // When switched off: closes the list.
  void OnDisable() override;
  // When destroyed: closes the list.
  void OnDestroy() override;

private:
  int Clamp(int index) const;
  void RefreshCaption();

  std::vector<std::string> _options;
  int _value = 0;
  ObjectRef<Label> _caption;
  ListStyle _style;
  ObjectRef<GameObject> _list;
  std::vector<ObjectRef<GameObject>> _items;
  Subscriptions _listSubscriptions;
};

}  // namespace mf
