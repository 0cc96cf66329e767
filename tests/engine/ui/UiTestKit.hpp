#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFrameHooks.hpp"
#include "engine/ui/UISystem.hpp"

namespace mf::test {

// A world with a clean UI and input, a virtual screen, and helpers to build elements and
// run frames through the same pointer path the main loop uses.
class UiTest : public ::testing::Test {
protected:
  void SetUp() override {
    EngineContext::Reset();
    SetScreen({540, 960});
    // The pointer step the main loop runs before the world updates.
    _pointerHook = FrameDriver::AddHook(FrameStage::PreUpdate, [this](const FrameInfo& info) {
      UIFrameHooks::PointerStep(info);
      _pointerDownSeenByWorld = _pointerDownSeenByWorld || Input::GetPointerDown();
    });
  }
  void TearDown() override {
    FrameDriver::RemoveHook(_pointerHook);
    _world.Clear();
    EngineContext::Reset();
  }

  void SetScreen(glm::ivec2 size) {
    _screen = size;
    UISystem::Get().SetScreenSize(size);
    Input::SetScreen(size.x, size.y, size.x, size.y);
  }

  GameObject& MakeCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
    GameObject& go = _world.Create(name);
    go.AddComponent<Canvas>().SetSortOrder(sortOrder);
    return go;
  }

  // An element placed by anchors, pivot, anchored position and size delta.
  GameObject& MakeElement(GameObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject& go = _world.Create(name, &parent.GetTransform());
    auto& rt = RectTransform::Of(go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(sizeDelta);
    return go;
  }
  // A centred box of the given size at an offset from the parent's centre.
  GameObject& MakeBox(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    return MakeElement(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }

  // One frame: input, the UI's pointer step, then the world's updates.
  void Frame() {
    FrameInfo info;
    info.DrawableWidth = info.WindowWidth = _screen.x;
    info.DrawableHeight = info.WindowHeight = _screen.y;
    info.Headless = true;
    FrameDriver::Step(_world, 1.0 / 60.0, info);
  }
  // A tap at a screen point: down in one frame, up in the next.
  void Tap(glm::vec2 p) {
    Input::InjectPress(p.x, p.y);
    Frame();
    Frame();
  }
  glm::vec2 CenterOf(GameObject& go) { return RectTransform::Of(go).ScreenRect().Center(); }

  World _world;
  glm::ivec2 _screen{540, 960};
  bool _pointerDownSeenByWorld = false;
  HookId _pointerHook = 0;
};

inline ::testing::AssertionResult Near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
  if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec2(eps)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") != (" << b.x << ", " << b.y << ")";
}

}  // namespace mf::test
