#include "game/ui/BoosterOverlay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

void BoosterOverlay::Initialize(const BoosterData& data) { _data = &data; }

BoosterOverlay& BoosterOverlay::Create(GameObject& canvasParent) {
  World& world = canvasParent.GetWorld();
  GameObject& root = world.Create("BoosterOverlay", &canvasParent.GetTransform());
  RectTransform::Of(root).Stretch();
  root.AddComponent<Image>().SetColor({0.f, 0.f, 0.f, 0.55f});
  auto& cg = root.AddComponent<CanvasGroup>();
  cg.SetAlpha(0.f);
  cg.SetBlocksRaycasts(false);  // the touch on the field goes through to the panel's ray
  auto& overlay = root.AddComponent<BoosterOverlay>();
  overlay._cg = &cg;
  return overlay;
}

}  // namespace mf
