#include "engine/render/RenderHooks.hpp"

#include <epoxy/gl.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrameCompositor.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"

namespace mf {

namespace {
std::unique_ptr<Renderer> g_renderer;
std::unique_ptr<FrameCompositor> g_compositor;
std::vector<HookId> g_hooks;
int g_pacerSource = 0;
// Right after the interface's frame end (UIFrameHooks::FrameEndOrder), before anything that
// reads the finished frame (screenshots of the game's screens).
constexpr int ComposeOrder = (1 << 30) + 1;

// MINTFALL_DAMAGE_CHECK=N compares every Nth composed frame with a full redraw.
int SelfCheckEvery() {
  const char* value = std::getenv("MINTFALL_DAMAGE_CHECK");
  if (!value || !*value) return 0;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  if (*end != '\0' || n < 1 || n > 1000000) {
    Log::Warning("MINTFALL_DAMAGE_CHECK={}: not a frame count from 1 to 1000000; the check is off", value);
    return 0;
  }
  return static_cast<int>(n);
}

FrameCompositor& Compositor() {
  if (!g_compositor) {
    g_compositor = std::make_unique<FrameCompositor>();
    g_compositor->SetSelfCheck(SelfCheckEvery());
  }
  g_compositor->SetFullRedraw(MainLoop::Options().FullRedraw);
  FrameCompositor::SetCurrent(g_compositor.get());
  return *g_compositor;
}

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
  FrameDriver::SetFramesComposed(true);  // the compositor copies the whole frame into the window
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
  // The frame is composed in a target of its own and only what changed is redrawn; the
  // world is the bottom layer, the interface goes on it, and the result is presented.
  g_hooks.push_back(MainLoop::AddHook(
      FrameStage::Render3D,
      [](const FrameInfo& info) {
        FrameCompositor& compositor = Compositor();
        compositor.BeginFrame(info.DrawableWidth, info.DrawableHeight);
        if (!World::HasCurrent()) return;
        if (!g_renderer) g_renderer = MakeRenderer();  // installed after GL start-up
        g_renderer->RenderComposited(World::Current(), info.DrawableWidth, info.DrawableHeight, compositor);
        FrameStats::AddDrawCalls(g_renderer->LastStats().DrawCalls);
      },
      INT_MIN));
  g_hooks.push_back(MainLoop::AddHook(
      FrameStage::RenderOverlay, [](const FrameInfo&) { Compositor().Compose(); }, ComposeOrder));
  g_hooks.push_back(MainLoop::AddHook(FrameStage::GlShutdown, [](const FrameInfo&) {
    if (g_renderer) g_renderer->ReleaseGpuResources();
    g_renderer.reset();
    if (g_compositor) {
      if (std::string summary = g_compositor->CheckSummary(); !summary.empty()) Log::Info("{}", summary);
      g_compositor->Release();
      g_compositor.reset();
    }
    FrameCompositor::SetCurrent(nullptr);
  }));
}

void RenderHooks::Uninstall() {
  FrameDriver::SetFramesComposed(false);
  for (HookId id : g_hooks) MainLoop::RemoveHook(id);
  g_hooks.clear();
  FramePacer::RemoveSource(g_pacerSource);
  g_pacerSource = 0;
}

Renderer* RenderHooks::Active() { return g_renderer.get(); }

FrameCompositor* RenderHooks::ActiveCompositor() { return g_compositor.get(); }

void RenderHooks::NoteCapturing() {
  if (g_renderer) g_renderer->SetEdgeSmoothing(true);
}

}  // namespace mf
