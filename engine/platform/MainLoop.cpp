#include "engine/platform/MainLoop.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <csignal>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Screenshot.hpp"
#include "engine/platform/Window.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"

namespace mf {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Frames drawn at the full rate after any input, so that what it changed settles on screen.
constexpr int InputLingerFrames = 6;
// The longest rest without anything due: a timer polled by code that does not report it
// to the pacer is late by at most this much.
constexpr double LongestRest = 0.25;

template <class Fn>
struct Hook {
  HookId Id;
  int Order;
  std::shared_ptr<Fn> Call;  // shared so a hook removed mid-stage can still finish
};

struct State {
  std::vector<Hook<EventHook>> EventHooks;

  LoopOptions Options;
  FrameInfo Info;
  std::unique_ptr<Window> Win;
  bool Open = false;
  bool Quit = false;
  bool VideoInitHere = false;
  bool FocusLost = false;
  bool Minimised = false;
  bool WindowLost = false;
  int64_t FramesRun = 0;
  SteadyClock::time_point LastFrame;
  FramePacer::Pace LastPace = FramePacer::Pace::Full;
  int Linger = 0;        // frames still drawn in full after input
  bool Resting = false;  // the last wait was longer than a frame: count the steps it held
  double Rested = 0;     // seconds the last wait ran beyond one frame
  SDL_Event Woken{};     // the event that ended a rest, handled first by the next frame
  bool HasWoken = false;
  bool Failed = false;
};
State g;

std::atomic<bool> g_signalled{false};
extern "C" void OnSignal(int) { g_signalled.store(true); }

template <class Fn>
void Insert(std::vector<Hook<Fn>>& list, Hook<Fn> hook) {
  auto at =
      std::upper_bound(list.begin(), list.end(), hook.Order, [](int o, const Hook<Fn>& h) { return o < h.Order; });
  list.insert(at, std::move(hook));
}

template <class Fn>
bool StillThere(const std::vector<Hook<Fn>>& list, HookId id) {
  return std::any_of(list.begin(), list.end(), [&](const Hook<Fn>& h) { return h.Id == id; });
}

void RunStage(FrameStage stage) { FrameDriver::RunStage(stage, g.Info); }

void RunEventHooks(const SDL_Event& e) {
  if (g.EventHooks.empty()) return;
  auto snapshot = g.EventHooks;
  for (auto& hook : snapshot)
    if (StillThere(g.EventHooks, hook.Id)) (*hook.Call)(e);
}

void UpdateScreenSize() {
  if (g.Win) {
    glm::ivec2 drawable = g.Win->DrawableSize(), size = g.Win->Size();
    g.Info.DrawableWidth = drawable.x;
    g.Info.DrawableHeight = drawable.y;
    g.Info.WindowWidth = size.x;
    g.Info.WindowHeight = size.y;
  } else {
    g.Info.DrawableWidth = g.Info.WindowWidth = g.Options.Width;
    g.Info.DrawableHeight = g.Info.WindowHeight = g.Options.Height;
  }
  Input::SetScreen(g.Info.DrawableWidth, g.Info.DrawableHeight, g.Info.WindowWidth, g.Info.WindowHeight);
}

void HandleWindowEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: g.Quit = true; break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && g.Win) g.Win->ToggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: g.FocusLost = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: g.FocusLost = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: g.Minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: g.Minimised = false; break;
        case SDL_WINDOWEVENT_CLOSE: g.Quit = true; break;
        default: break;
      }
      break;
    default: break;
  }
}

double StepSeconds() { return g.Options.TargetFrameRate > 0 ? 1.0 / g.Options.TargetFrameRate : g.Options.FixedStep; }

// Loop steps since the last frame: one per frame at the full rate (as it always was), and
// after a rest as many as its pace would have run in that time, so that --frames keeps its
// meaning in time whether the frames were drawn or not.
int64_t StepsSince(double elapsed) {
  if (!g.Resting) return 1;
  return std::max<int64_t>(1, std::llround(elapsed / StepSeconds()));
}

// After a frame: at the full rate, the frame pacing as ever; otherwise wait for input until
// the next ambient frame or the next thing due.
void Rest(SteadyClock::time_point frameStart, const FramePacer::Motion& motion, bool paused) {
  g.Resting = false;
  g.Rested = 0;
  const double frame = StepSeconds();
  if (motion.Level == FramePacer::Pace::Full) {
    // A minimised window may not block on vsync: do not spin at full speed behind it.
    if (g.Minimised) SDL_Delay(16);
    if (g.Options.TargetFrameRate > 0) {
      auto frameEnd = frameStart + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(frame));
      if (SteadyClock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    return;
  }
  double wait = LongestRest;
  if (motion.Level == FramePacer::Pace::Ambient) {
    // Timers due before the next idle frame wait for it: every frame woken now is drawn.
    wait = g.Options.AmbientFrameRate > 0 ? 1.0 / g.Options.AmbientFrameRate : frame;
  } else {
    // Woken one frame early, the frame where a timer fires follows a step of one frame.
    if (!paused) wait = std::min(wait, motion.WakeInGame - frame);
    wait = std::min(wait, motion.WakeInReal - frame);
  }
  if (g.Options.MaxFrames >= 0) wait = std::min(wait, static_cast<double>(g.Options.MaxFrames - g.FramesRun) * frame);
  wait = std::max(wait, frame);
  const auto until = frameStart + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(wait));
  // Any event ends the wait early; it is handled first by the next frame.
  auto now = SteadyClock::now();
  for (; now < until; now = SteadyClock::now()) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    if (SDL_WaitEventTimeout(&g.Woken, static_cast<int>(std::max<int64_t>(1, ms)))) {
      g.HasWoken = true;
      now = SteadyClock::now();
      break;
    }
  }
  g.Resting = true;
  // Beyond one frame, a still rest is time passed over; ambient motion moves through it.
  if (motion.Level == FramePacer::Pace::Still)
    g.Rested = std::max(0.0, std::chrono::duration<double>(now - frameStart).count() - frame);
}

// The window's first picture, as soon as it and its context exist: one clear, one swap.
void PresentLoadingLook() {
  UpdateScreenSize();
  const auto& c = g.Options.LoadingColor;
  glViewport(0, 0, g.Info.DrawableWidth, g.Info.DrawableHeight);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  g.Win->Swap();
}

}  // namespace

void MainLoop::CatchStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// [SECTION] Hooks

HookId MainLoop::AddHook(FrameStage stage, FrameHook hook, int order) {
  return FrameDriver::AddHook(stage, std::move(hook), order);
}

HookId MainLoop::AddEventHook(EventHook hook, int order) {
  HookId id = FrameDriver::NewHookId();
  Insert(g.EventHooks, {id, order, std::make_shared<EventHook>(std::move(hook))});
  return id;
}

void MainLoop::RemoveHook(HookId id) {
  FrameDriver::RemoveHook(id);
  std::erase_if(g.EventHooks, [&](auto& h) { return h.Id == id; });
}

void MainLoop::ClearHooks() {
  FrameDriver::ClearHooks();
  g.EventHooks.clear();
}

// [SECTION] Open and close

bool MainLoop::Open(const LoopOptions& options) {
  if (g.Open) Close();
  g.Options = options;
  g.Info = FrameInfo{};
  g.Info.Headless = options.Headless;
  g.Quit = g.FocusLost = g.Minimised = g.Failed = g.WindowLost = false;
  g.FramesRun = 0;
  g.LastPace = FramePacer::Pace::Full;  // the first frame is drawn
  g.Linger = 0;
  g.Resting = false;
  g.Rested = 0;
  g.HasWoken = false;
  // A stop signal caught since CatchStopSignals (while the game was still loading) is kept:
  // the first frame is then the last, and the run ends through the normal exit path.
  // Our own handlers below: SDL's (installed by whoever initialises SDL next, the audio
  // device too) only queue a quit event, which a headless run never pumps.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  if (!options.Headless) {
    // Mouse events stay mouse events; finger events arrive once, as fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    g.VideoInitHere = !SDL_WasInit(SDL_INIT_VIDEO);
    std::string error;
    Window::Settings ws{options.Title, options.Width, options.Height, options.Fullscreen, options.Vsync};
    g.Win = Window::Open(ws, error);
    if (!g.Win) {
      Log::Error("{}; run with --headless to play without a window", error);
      if (g.VideoInitHere) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      g.VideoInitHere = false;
      return false;
    }
    g.Info.HasGl = true;
    PresentLoadingLook();
  }
  CatchStopSignals();
  UpdateScreenSize();
  g.Open = true;
  RunStage(FrameStage::Startup);
  if (g.Info.HasGl) RunStage(FrameStage::GlStartup);
  g.LastFrame = SteadyClock::now();
  return true;
}

void MainLoop::Close() {
  if (!g.Open) return;
  if (g.Info.HasGl) RunStage(FrameStage::GlShutdown);
  RunStage(FrameStage::Shutdown);
  g.Win.reset();
  g.Info.HasGl = false;
  if (g.VideoInitHere) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Last one out also lets SDL drop what it keeps beyond its subsystems (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  g.VideoInitHere = false;
  g.Open = false;
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  g_signalled.store(false);  // honoured by this run; the next Open starts clean
}

// [SECTION] The frame

bool MainLoop::RunFrame() {
  if (!g.Open) return false;
  auto frameStart = SteadyClock::now();
  FrameStats::BeginFrame();

  // Input: raw events to the hooks, window events here, pointer events to Input.
  bool stirred = false;  // any event: input, exposure, resizing
  if (g.Win) {
    SDL_Event e;
    while (std::exchange(g.HasWoken, false) ? (e = g.Woken, true) : SDL_PollEvent(&e) != 0) {
      stirred = true;
      g.Win->Watch(e);
      RunEventHooks(e);
      HandleWindowEvent(e);
      Input::HandleEvent(e);
    }
    // Destroyed from outside: end as if it were closed, with the frame not drawn.
    if (g.Win->LostFromOutside() && !g.WindowLost) {
      g.WindowLost = true;
      g.Quit = true;
      Log::Warning("the window was destroyed from outside; quitting");
    }
    UpdateScreenSize();
  }
  if (g_signalled.load()) g.Quit = true;

  // Clocks: virtual fixed steps when headless, measured time otherwise.
  double step = g.Options.FixedStep;
  if (!g.Options.Headless) {
    step = std::chrono::duration<double>(frameStart - g.LastFrame).count();
    g.LastFrame = frameStart;
  }
  g.FramesRun = std::min(g.FramesRun + StepsSince(step), g.Options.MaxFrames >= 0 ? g.Options.MaxFrames : INT64_MAX);
  g.Info.LastFrame = g.Quit || (g.Options.MaxFrames >= 0 && g.FramesRun >= g.Options.MaxFrames);
  const bool paused = g.FocusLost || g.Minimised;
  FrameDriver::Update(World::HasCurrent() ? &World::Current() : nullptr, step, paused, g.Info, g.Rested);

  // A quit asked during the update still gets this frame drawn and captured.
  g.Info.LastFrame = g.Info.LastFrame || g.Quit || g_signalled.load();

  // Whether anything moved in this update or moves from now on; a still picture is not
  // drawn again.
  FramePacer::Motion motion = g.Win ? FramePacer::Measure() : FramePacer::Motion{};
  if (stirred || Input::RawPointer() || Input::RawPointerDown() || Input::RawPointerUp() || Input::TouchCount() > 0)
    g.Linger = InputLingerFrames;
  if (g.Linger > 0) {
    --g.Linger;
    motion.Raise(FramePacer::Pace::Full);
  }
  if (g.Options.AlwaysRedraw) motion.Raise(FramePacer::Pace::Full);
  // Game-time motion stands still while paused; what runs on real time is drawn slowly.
  if (paused && motion.Level == FramePacer::Pace::Full) motion.Level = FramePacer::Pace::Ambient;
  const bool draw = g.Info.LastFrame || g.LastPace != FramePacer::Pace::Still || motion.Level != FramePacer::Pace::Still;
  g.LastPace = motion.Level;

  if (g.Win && !g.WindowLost && draw) {
    glViewport(0, 0, g.Info.DrawableWidth, g.Info.DrawableHeight);
    if (!FrameDriver::FramesComposed()) {
      glClearColor(0.f, 0.f, 0.f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    FrameDriver::Render(g.Info);
  }
  double cpuMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - frameStart).count();

  if (g.Win && !g.WindowLost) {
    if (draw) {
      if (g.Info.LastFrame && !g.Options.ScreenshotPath.empty()) {
        std::string error;
        if (!Screenshot::WritePng(g.Options.ScreenshotPath, g.Info.DrawableWidth, g.Info.DrawableHeight, error)) {
          Log::Error("screenshot: {}", error);
          g.Failed = true;
        }
      }
      g.Win->Swap();
    }
    if (!g.Info.LastFrame) Rest(frameStart, motion, paused);
  }
  RunStage(FrameStage::EndFrame);
  FrameStats::EndFrame(cpuMs);
  return !g.Info.LastFrame;
}

int MainLoop::Run(const LoopOptions& options) { return Run(options, {}); }

int MainLoop::Run(const LoopOptions& options, const std::function<void()>& load) {
  // Opening and running alike: bad shipped data is the caller's to report (one line, exit
  // status 2) once the loop is closed; any other error stops the loop as a failure.
  auto guarded = [](const auto& step) {
    try {
      step();
    } catch (const ContentError&) {
      Close();
      throw;
    } catch (const std::exception& e) {
      Log::Error("stopped by an error: {}", e.what());
      g.Failed = true;
    }
  };
  bool opened = false;
  guarded([&] { opened = Open(options); });
  if (!opened && !g.Failed) return 1;
  if (opened && load) {
    // What fails while loading is the caller's to report, as if it failed before the loop.
    try {
      load();
    } catch (...) {
      Close();
      throw;
    }
    g.LastFrame = SteadyClock::now();  // the loading time is not the first frame's step
  }
  guarded([&] {
    while (opened && RunFrame()) {
    }
  });
  try {
    Close();
  } catch (const std::exception& e) {
    Log::Error("error while shutting down: {}", e.what());
    g.Open = false;
    g.Failed = true;
  }
  return g.Failed ? 1 : 0;
}

// [SECTION] State

void MainLoop::RequestQuit() { g.Quit = true; }
bool MainLoop::QuitRequested() { return g.Quit || g_signalled.load(); }
bool MainLoop::IsOpen() { return g.Open; }
const LoopOptions& MainLoop::Options() { return g.Options; }
const FrameInfo& MainLoop::Info() { return g.Info; }
Window* MainLoop::GetWindow() { return g.Win.get(); }
void MainLoop::SetScreenshotPath(const std::string& path) { g.Options.ScreenshotPath = path; }

}  // namespace mf
