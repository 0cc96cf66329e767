#include "engine/render/RenderHooks.hpp"

#include <epoxy/gl.h>

#include <memory>
#include <string>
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

bool g_capturing = false;

// A software rasteriser (Mesa llvmpipe, softpipe) finishes the whole frame before it can
// read the scene back for the smoothing pass.
bool SoftwareDriver() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
         renderer.find("SwiftShader") != std::string::npos;
}

// The window's renderer smooths its edges with one pass instead of multisampling, which
// costs a software driver about twice as much again. On a software driver the pass runs
// only in runs that capture pictures, so that play keeps its frame budget.
std::unique_ptr<Renderer> MakeRenderer() {
  auto renderer = std::make_unique<Renderer>();
  const bool capturing = g_capturing || !MainLoop::Options().ScreenshotPath.empty();
  renderer->SetEdgeSmoothing(capturing || !SoftwareDriver());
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
  g_capturing = true;
  if (g_renderer) g_renderer->SetEdgeSmoothing(true);
}

}  // namespace mf
