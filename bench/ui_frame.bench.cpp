// The UI's per-frame cost on a busy screen: the layout pass with the pointer's hit test
// (every frame, headless too), and the canvases' draw lists (window runs, CPU side only).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/FontAtlas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIRenderer.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

using namespace mf;

namespace {
// Three canvases of rows in layout groups: about 600 elements, a third of them labels.
void BuildScreen(World& world, int rowsPerCanvas) {
  // Each row makes three objects (row, icon, text), so 50 rows on three canvases give 450, of
  // which 150 carry a label.
  for (int c = 0; c < 3; ++c) {
    GameObject& canvasGo = world.Create("Canvas" + std::to_string(c));
    canvasGo.AddComponent<Canvas>().SetSortOrder(c);
    canvasGo.AddComponent<CanvasGroup>();
    GameObject& column = world.Create("Column", &canvasGo.GetTransform());
    RectTransform::Of(column).Stretch({40, 40, 40, 40});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(8);
    // The group sizes the rows, which is why no size is set on them below. Icon and text are
    // children of the row, outside the group, and set their own.
    group.SetControlChildSize(true, true);
    for (int r = 0; r < rowsPerCanvas; ++r) {
      GameObject& row = world.Create("Row", &column.GetTransform());
      auto& back = row.AddComponent<Image>();
      back.SetSprite(Sprite::RoundedRect(16));
      row.AddComponent<Button>();
      GameObject& icon = world.Create("Icon", &row.GetTransform());
      RectTransform::Of(icon).SetSizeDelta({48, 48});
      icon.AddComponent<Image>().SetSprite(Sprite::Circle());
      GameObject& text = world.Create("Text", &row.GetTransform());
      RectTransform::Of(text).Stretch({80, 10, 0, 0});
      text.AddComponent<Label>().SetText("Row " + std::to_string(r) + " of the list");
    }
  }
}

void BM_UiLayoutAndPointer(benchmark::State& state) {
  World world;
  // The UI system is shared by the process; resetting it before the build removes what an earlier
  // benchmark left.
  UISystem::Get().Reset();
  BuildScreen(world, 50);
  UISystem::PointerFrame frame;
  float x = 0;
  for (auto _ : state) {
    frame.Position = {270.f + x, 480.f};
    // Moves the pointer one unit per frame, so the hit test doesn't get the same position twice in
    // a row. x runs from 0 to 101 and then returns to 0, which keeps the pointer between 270 and
    // 371 at a fixed height.
    x = x > 100.f ? 0.f : x + 1.f;
    benchmark::DoNotOptimize(UISystem::Get().ProcessPointer(frame));
  }
  // Cleared by hand so that the objects are gone before the UI system is reset; the destructor
  // would run only after it.
  world.Clear();
  UISystem::Get().Reset();
}
BENCHMARK(BM_UiLayoutAndPointer)->Unit(benchmark::kMicrosecond);

void BM_UiDrawLists(benchmark::State& state) {
  World world;
  UISystem::Get().Reset();
  BuildScreen(world, 50);
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Keeps ImGui from reading or writing its settings file during the benchmark.
  io.IniFilename = nullptr;
  // No platform backend fills these in here, and NewFrame needs a valid display size and time
  // step.
  io.DisplaySize = ImVec2(540, 960);
  io.DeltaTime = 1.f / 60.f;
  FontAtlas fonts(io.Fonts);
  // Done ahead of the loop, so preparing fonts isn't part of the frame time.
  UIRenderer::PrepareFonts(fonts);
  for (auto _ : state) {
    ImGui::NewFrame();
    UIRenderer::Get().DrawCanvases(*ImGui::GetBackgroundDrawList(), fonts, glm::vec2(1.f));
    // Only finishes the vertex and index lists in memory; nothing is sent to a GPU.
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
  }
  // Describes the last frame, and has to be read before the context that owns the draw data is
  // destroyed.
  state.counters["vertices"] = static_cast<double>(ImGui::GetDrawData()->TotalVtxCount);
  ImGui::DestroyContext(context);
  world.Clear();
  UISystem::Get().Reset();
}
BENCHMARK(BM_UiDrawLists)->Unit(benchmark::kMicrosecond);
}  // namespace
