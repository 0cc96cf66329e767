#include "engine/ui/UIComponents.hpp"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace mf {

// The classes checked here are final, so an exact type match finds every one of them.
const UIComponents::Kind& UIComponents::KindOf(const Component& c) {
  if (const void* note = c.ClassNote()) return *static_cast<const Kind*>(note);
  const Kind& kind = KindOfClass(c);
  c.SetClassNote(&kind);
  return kind;
}

const UIComponents::Kind& UIComponents::KindOfClass(const Component& c) {
  // Keyed by the type_info's address; a class seen through two of them just gets two entries.
  // Map nodes never move, so the notes kept on components stay valid.
  static std::unordered_map<const std::type_info*, Kind> known;
  const std::type_info& type = typeid(c);
  auto found = known.find(&type);
  if (found != known.end()) return found->second;
  Kind kind;
  if (type == typeid(RectTransform))
    kind.Is = Kind::Role::Rect;
  else if (type == typeid(VerticalLayoutGroup) || type == typeid(HorizontalLayoutGroup))
    kind.Is = Kind::Role::Layout;
  else if (type == typeid(LayoutElement))
    kind.Is = Kind::Role::Element;
  else if (type == typeid(Canvas))
    kind.Is = Kind::Role::Layer;
  else if (type == typeid(CanvasGroup))
    kind.Is = Kind::Role::Group;
  // Whether a cast succeeds depends only on the object's class.
  kind.Graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
  kind.PointerHandler = dynamic_cast<const PointerHandler*>(&c) != nullptr;
  return known.emplace(&type, kind).first->second;
}

UIComponents UIComponents::Of(const GameObject& go) {
  UIComponents out;
  for (const auto& owned : go.Components()) {
    Component* c = owned.get();
    switch (KindOf(*c).Is) {
      case Kind::Role::Rect:
        if (!out.Rect) out.Rect = static_cast<RectTransform*>(c);
        break;
      case Kind::Role::Layout:
        if (!out.Layout && c->Enabled()) out.Layout = static_cast<LayoutGroup*>(c);
        break;
      case Kind::Role::Element:
        if (!out.Element && c->Enabled()) out.Element = static_cast<LayoutElement*>(c);
        break;
      case Kind::Role::Layer:
        if (!out.Layer && c->Enabled()) out.Layer = static_cast<Canvas*>(c);
        break;
      case Kind::Role::Group:
        out.HasGroups = true;
        break;
      case Kind::Role::Other:
        break;
    }
  }
  return out;
}

}  // namespace mf
