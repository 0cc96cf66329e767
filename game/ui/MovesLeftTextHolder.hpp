#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class CanvasGroup;
class Label;
class RectTransform;

// Bundles one number label of the moves display with its opacity and rectangle, all
// taken from its own object.
class MovesLeftTextHolder : public Component {
public:
  Label* Text() const;
  RectTransform* Rectangle() const;
  CanvasGroup* OpacityGroup() const;
  std::string Value() const;
  void SetValue(const std::string& value);

protected:
  // When created: finds the label, the group opacity and the rectangle on its object.
  // Must not change them.
  void Awake() override;

private:
  void Find();

  ObjectRef<Label> _text;
  ObjectRef<CanvasGroup> _cg;
  ObjectRef<RectTransform> _rectTransform;
};

}  // namespace mf
