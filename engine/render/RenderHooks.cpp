#include "engine/render/RenderHooks.hpp"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"

namespace mf {

namespace {
std::unique_ptr<Renderer> g_renderer;
std::vector<HookId> g_hooks;
int g_pacerSource = 0;

// Every frame smooths its edges: the pass covers only the pieces' part of the screen, so even
// a software driver keeps its frame budget with it (see EdgeSmoothingPass).
std::unique_ptr<Renderer> MakeRenderer() {
  auto renderer = std::make_unique<Renderer>();
  renderer->SetEdgeSmoothing(true);
  return renderer;
}
}  // namespace

void RenderHooks::Install() {
  if (!g_hooks.empty()) return;
  // Live particles move every frame; one waiting for its start or its next burst wakes
  // the loop then.
  g_pacerSource = FramePacer::AddSource([](FramePacer::Motion& motion) {
    for (const ParticleSystem* system : ParticleSystem::All()) {
      if (!system->IsActiveAndEnabled()) continue;
      const double next = system->SecondsToNextParticle();
      if (next <= 0)
        motion.Raise(system->Ambient ? FramePacer::Pace::Ambient : FramePacer::Pace::Full);
      else
        motion.WakeIn(next);
    }
  });
  g_hooks.push_back(MainLoop::AddHook(FrameStage::PreUpdate, [](const FrameInfo& info) {
    if (info.DrawableWidth > 0 && info.DrawableHeight > 0) Camera::SetScreenSize(info.DrawableWidth, info.DrawableHeight);
  }));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::GlStartup, [](const FrameInfo&) {
    if (!g_renderer) g_renderer = MakeRenderer();
  }));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::Render3D, [](const FrameInfo& info) {
    if (!World::HasCurrent()) return;
    if (!g_renderer) g_renderer = MakeRenderer();  // installed after GL start-up
    g_renderer->RenderFrame(World::Current(), info.DrawableWidth, info.DrawableHeight);
    FrameStats::AddDrawCalls(g_renderer->LastStats().DrawCalls);
  }));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::GlShutdown, [](const FrameInfo&) {
    if (g_renderer) g_renderer->ReleaseGpuResources();
    g_renderer.reset();
  }));
}

void RenderHooks::Uninstall() {
  for (HookId id : g_hooks) MainLoop::RemoveHook(id);
  g_hooks.clear();
  FramePacer::RemoveSource(g_pacerSource);
  g_pacerSource = 0;
}

Renderer* RenderHooks::Active() { return g_renderer.get(); }

void RenderHooks::NoteCapturing() {
  if (g_renderer) g_renderer->SetEdgeSmoothing(true);
}

}  // namespace mf
