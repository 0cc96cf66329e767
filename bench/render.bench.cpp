// A full field frame: 400 coins, 60 tiles and 400 numbers in view at 540x960. Measures the
// CPU side of a frame (world update and render submission, no swap). Needs a display: run
// under xvfb-run -a -s "-screen 0 1080x1920x24".
//
// Coins under another coin of their stack are drawn with the edge band only, as the field
// does; their numbers stay, hidden under the coin above.
//
// Instruction counts (load-independent) of the measured frames only:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*' --separate-threads=yes \
//     bench_render --benchmark_filter=Submit
// and divide the main thread's total by the measured frames printed at exit.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextMesh.hpp"

using namespace mf;

namespace {
constexpr int Width = 540, Height = 960;

struct FieldScene {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<World> world;
  std::unique_ptr<Renderer> renderer;
  std::vector<GameObject*> coins;

  bool Open() {
    if (context) return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !(context = SDL_GL_CreateContext(window))) return false;
    SDL_GL_SetSwapInterval(0);
    world = std::make_unique<World>();
    renderer = std::make_unique<Renderer>();
    Build();
    return true;
  }

  void Build() {
    World& w = *world;
    auto& cam = w.Create("camera");
    cam.GetTransform().SetPosition({4.5f, 13.f, -6.5f});
    cam.GetTransform().LookAt({4.5f, 0.f, 4.f});
    cam.AddComponent<Camera>().FieldOfView = 50.f;
    w.Create("light").AddComponent<Light>().GetTransform().SetEulerAngles({50, -30, 0});
    auto tileMesh = Primitives::SlotTile(0.56f, 0.18f);
    auto coinMesh = Primitives::Coin(0.42f, 0.12f);
    auto edgeMesh = Primitives::CoinEdge(0.42f, 0.12f);
    auto tileMat = std::make_shared<Material>();
    std::vector<std::shared_ptr<Material>> coinMats;
    for (int i = 0; i < 8; ++i) {
      coinMats.push_back(std::make_shared<Material>());
      coinMats.back()->SetColor({0.5f + 0.06f * i, 0.9f - 0.08f * i, 0.4f + 0.05f * i, 1.f});
    }
    // 10 x 6 tiles in offset rows, each with a stack of 6 or 7 coins: 400 coins.
    int coinIndex = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 6; ++x) {
        glm::vec3 p{x * 1.05f + (y % 2) * 0.52f + 1.6f, 0.f, y * 0.9f};
        auto& tile = w.Create("tile");
        tile.GetTransform().SetPosition(p);
        tile.AddComponent<MeshRenderer>(tileMesh, tileMat);
        int stack = (y * 6 + x) < 40 ? 7 : 6;
        for (int s = 0; s < stack; ++s, ++coinIndex) {
          auto& coin = w.Create("coin", &tile.GetTransform());
          coin.GetTransform().SetLocalPosition({0.f, 0.24f + 0.13f * s, 0.f});
          coin.AddComponent<MeshRenderer>(s + 1 < stack ? edgeMesh : coinMesh,
                                          coinMats[static_cast<size_t>((x + y + s) % 8)]);
          auto& label = w.Create("number", &coin.GetTransform());
          label.GetTransform().SetLocalPosition({0.f, 0.05f, 0.f});
          label.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
          auto& text = label.AddComponent<TextMesh>(std::to_string(2 << ((x + y + s) % 8)));
          text.SetSize(0.4f);
          coins.push_back(&coin);
        }
      }
  }

  // What a frame of play does: some coins move, the world steps, the renderer submits.
  void Frame(int frame, bool finish) {
    for (size_t i = 0; i < coins.size(); i += 10) {
      glm::vec3 p = coins[i]->GetTransform().LocalPosition();
      p.x = 0.05f * std::sin(0.1f * static_cast<float>(frame + static_cast<int>(i)));
      coins[i]->GetTransform().SetLocalPosition(p);
    }
    FrameDriver::Step(*world);
    renderer->RenderFrame(*world, Width, Height);
    if (finish) glFinish();
  }
};

// Frames inside the timed loops of this run, printed at exit to turn a profiler's total into
// a per-frame figure.
struct FrameCount {
  long Frames = 0;
  ~FrameCount() {
    if (Frames) std::fprintf(stderr, "measured frames: %ld\n", Frames);
  }
} g_measured;

// Kept out of line so that a profiler can collect exactly the measured frames.
__attribute__((noinline)) void MeasuredFrames(FieldScene& scene, int& frame, benchmark::State& state, bool finish) {
  for (auto _ : state) {
    scene.Frame(frame++, finish);
    ++g_measured.Frames;
  }
}

FieldScene& Scene() {
  static FieldScene scene;
  return scene;
}

// The argument is the multisampling of the scene buffer (1: none), or 0 for the edge
// smoothing pass instead.
void FieldFrame(benchmark::State& state, bool finish) {
  FieldScene& scene = Scene();
  if (!scene.Open()) {
    state.SkipWithError("no display for a GL 3.3 core context");
    return;
  }
  scene.renderer->SetMsaaSamples(std::max(1, static_cast<int>(state.range(0))));
  scene.renderer->SetEdgeSmoothing(state.range(0) == 0);
  int frame = 0;
  for (int i = 0; i < 10; ++i) scene.Frame(frame++, true);  // uploads, variants, glyphs
  MeasuredFrames(scene, frame, state, finish);
  glFinish();
  const Renderer::Stats& s = scene.renderer->LastStats();
  state.counters["draw_calls"] = s.DrawCalls;
  state.counters["instances"] = s.Instances;
  state.counters["text_quads"] = s.TextQuads;
}

// The figure the budget is about: CPU time of update + submission, without swap.
void BM_FieldFrameSubmit(benchmark::State& state) { FieldFrame(state, false); }
// For comparison: waiting for the (software) GPU to finish the frame as well.
void BM_FieldFrameFinished(benchmark::State& state) { FieldFrame(state, true); }
}  // namespace

BENCHMARK(BM_FieldFrameSubmit)->Arg(1)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FieldFrameFinished)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
