#include "engine/ui/UIComponents.hpp"

#include <typeinfo>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace mf {

// The classes checked here are final, so an exact type match finds every one of them.
UIComponents UIComponents::Of(const GameObject& go) {
  UIComponents out;
  for (const auto& owned : go.Components()) {
    Component* c = owned.get();
    const std::type_info& type = typeid(*c);
    if (type == typeid(RectTransform)) {
      if (!out.Rect) out.Rect = static_cast<RectTransform*>(c);
    } else if (type == typeid(VerticalLayoutGroup) || type == typeid(HorizontalLayoutGroup)) {
      if (!out.Layout && c->Enabled()) out.Layout = static_cast<LayoutGroup*>(c);
    } else if (type == typeid(LayoutElement)) {
      if (!out.Element && c->Enabled()) out.Element = static_cast<LayoutElement*>(c);
    } else if (type == typeid(Canvas)) {
      if (!out.Layer && c->Enabled()) out.Layer = static_cast<Canvas*>(c);
    } else if (type == typeid(CanvasGroup)) {
      out.HasGroups = true;
    }
  }
  return out;
}

}  // namespace mf
