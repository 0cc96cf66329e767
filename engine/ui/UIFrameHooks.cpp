/*
 * Registers the main-loop hooks that feed pointer and SDL events to the UI and drive its renderer
 * from startup to shutdown. The stage hooks sit in one list and the event hook in a separate id;
 * Uninstall clears both, while the list alone decides whether the UI counts as installed.
 */
#include "engine/ui/UIFrameHooks.hpp"

#include <vector>

#include "engine/input/Input.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/Window.hpp"
#include "engine/ui/UIRenderer.hpp"
#include "engine/ui/UISystem.hpp"

namespace mf {

namespace {
std::vector<HookId> g_hooks;
HookId g_eventHook = 0;
}  // namespace

void UIFrameHooks::PointerStep(const FrameInfo& info) {
  UISystem& ui = UISystem::Get();
  // A frame without a drawable area keeps the last screen size.
  if (info.DrawableWidth > 0 && info.DrawableHeight > 0) ui.SetScreenSize({info.DrawableWidth, info.DrawableHeight});
  UIRenderer& renderer = UIRenderer::Get();
  if (renderer.WantsPointer()) {
    // An ImGui window (the cheats panel) is under the pointer: neither the canvases nor
    // the world get this press.
    if (Input::RawPointerDown()) {
      Input::ConsumePointer();
      ui.SetFocus(nullptr);
    }
    // Runs without a new press too, so a press begun on a canvas does not go on once ImGui wants
    // the pointer.
    ui.CancelPress();
    return;
  }
  UISystem::PointerFrame frame;
  frame.Position = Input::PointerPosition();
  frame.Down = Input::RawPointerDown();
  frame.Up = Input::RawPointerUp();
  frame.Held = Input::RawPointer();
  if (ui.ProcessPointer(frame)) Input::ConsumePointer();
}

void UIFrameHooks::Install() {
  if (Installed()) return;
  g_hooks.push_back(MainLoop::AddHook(
      FrameStage::PreUpdate, [](const FrameInfo& info) { PointerStep(info); }, InputOrder));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::GlStartup, [](const FrameInfo&) {
    if (Window* w = MainLoop::GetWindow()) UIRenderer::Get().Init(w->Handle(), w->GlContext());
  }));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::RenderUI, [](const FrameInfo&) { UIRenderer::Get().BeginFrame(); }));
  g_hooks.push_back(MainLoop::AddHook(
      FrameStage::RenderOverlay, [](const FrameInfo&) { UIRenderer::Get().EndFrame(); }, FrameEndOrder));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::GlShutdown, [](const FrameInfo&) { UIRenderer::Get().Shutdown(); }));
  g_eventHook = MainLoop::AddEventHook([](const SDL_Event& e) {
    UIRenderer& renderer = UIRenderer::Get();
    renderer.ProcessEvent(e);
    // Asked after ProcessEvent, so ImGui has seen the event first. While it wants the keyboard,
    // the canvases get no SDL events of any kind through this hook.
    if (!renderer.WantsKeyboard()) UISystem::Get().HandleEvent(e);
  });
}

void UIFrameHooks::Uninstall() {
  for (HookId id : g_hooks) MainLoop::RemoveHook(id);
  g_hooks.clear();
  // An id of 0 stands for no event hook, which makes a second Uninstall harmless.
  if (g_eventHook) MainLoop::RemoveHook(g_eventHook);
  g_eventHook = 0;
}

bool UIFrameHooks::Installed() { return !g_hooks.empty(); }

}  // namespace mf
