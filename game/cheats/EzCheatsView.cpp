/*
 * Draws the cheats panel with ImGui and turns input on it into actions on the panel and its
 * controls. While the view is enabled, the renderer's overlay event calls Draw, which reads the
 * model and changes nothing in it: each press or edit goes to Later as an action. Update runs the
 * pending actions, so the pages and controls stay unchanged during a walk over them.
 */
#include "game/cheats/EzCheatsView.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/ui/UIRenderer.hpp"
#include "game/cheats/CheatControl.hpp"
#include "game/cheats/EzCheats.hpp"

namespace mf {

namespace {

ImVec4 ToImGui(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The panel's font is baked for a 960-pixel-high screen; taller screens scale it up.
float PanelScale() { return std::max(1.f, ImGui::GetIO().DisplaySize.y / 960.f); }

}  // namespace

void EzCheatsView::SetPanel(EzCheats* panel) { _panel = panel; }

void EzCheatsView::OnEnable() {
  _overlay = UIRenderer::Get().Overlay.Subscribe([this] { Draw(); });
}

void EzCheatsView::OnDisable() {
  // The subscription's callback uses this view, so it ends when the view is disabled. Pending
  // actions go too, as they hold plain pointers to the panel and its controls.
  _overlay.Reset();
  _pending.clear();
}

void EzCheatsView::Update() {
  if (_pending.empty()) return;
  // Taken first: an action may draw nothing, but it must not see its own list change.
  std::vector<std::function<void()>> actions = std::move(_pending);
  // A moved-from vector has no promised content; clearing makes it empty for actions queued from
  // now on.
  _pending.clear();
  // With the panel gone, the actions are dropped, because the controls they point to went with it.
  if (!_panel) return;
  for (auto& action : actions) action();
}

void EzCheatsView::Draw() {
  EzCheats* panel = _panel.Get();
  if (!panel) return;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // A height of 1920 gives 2; a height of 720 would give 0.75 and is held at 1.
  const float scale = PanelScale();
  constexpr ImGuiWindowFlags Fixed = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;

  if (!panel->IsOpen()) {
    ImGui::SetNextWindowPos(ImVec2(0.f, screen.y * 0.42f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("##CheatsOpen", nullptr,
                 Fixed | ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    ImGui::SetWindowFontScale(scale);
    if (ImGui::Button("Cheats")) Later([panel] { panel->Open(); });
    ImGui::End();
    return;
  }

  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.04f, screen.y * 0.06f), ImGuiCond_Appearing);
  // The window first appears 6% down and may take 88% of the height, which leaves 6% free below.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.f, 0.f), ImVec2(screen.x, screen.y * 0.88f));
  bool keepOpen = true;
  // The page in view names the window; "###" keeps the window's identity across pages.
  const std::string title =
      panel->ActiveTab().empty() ? "Cheats###Cheats" : "Cheats: " + panel->ActiveTab() + "###Cheats";
  // Sized to its content each frame; a screen too short for it still scrolls with the wheel.
  ImGui::Begin(title.c_str(), &keepOpen, Fixed | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoScrollbar);
  ImGui::SetWindowFontScale(scale);
  for (const auto& area : panel->StaticTabs()) DrawControl(area->Container());
  if (panel->SelectorRowShown()) {
    ImGui::Separator();
    bool firstSelector = true;
    // Copied: a press switches pages, which must not disturb the walk.
    const std::vector<std::string> names = panel->TabNames();
    for (const std::string& name : names) {
      EzCheatsTabSelectorButton* selector = panel->Selector(name);
      if (!selector) continue;
      if (!firstSelector) ImGui::SameLine();
      firstSelector = false;
      ImGui::PushStyleColor(ImGuiCol_Button, ToImGui(selector->Background()));
      if (ImGui::Button(name.c_str())) Later([selector] { selector->Press(); });
      ImGui::PopStyleColor();
    }
  }
  ImGui::Separator();
  if (EzCheatsTab* page = panel->Tab(panel->ActiveTab())) DrawControl(page->Container());
  ImGui::End();
  if (!keepOpen) Later([panel] { panel->Close(); });
}

void EzCheatsView::DrawControl(CheatControl& control) {
  if (!control.Shown()) return;
  // The address tells apart controls with equal captions, and the ##text, ##value and ##options
  // items that share one fixed label.
  ImGui::PushID(&control);
  switch (control.Kind()) {
    case CheatControlKind::Column:
      for (const auto& child : control.Children()) DrawControl(*child);
      break;
    case CheatControlKind::Row: {
      bool first = true;
      for (const auto& child : control.Children()) {
        // Skipped before SameLine: with a hidden child, then A and B, SameLine is called once,
        // between A and B.
        if (!child->Shown()) continue;
        if (!first) ImGui::SameLine();
        first = false;
        DrawControl(*child);
      }
      break;
    }
    case CheatControlKind::Label:
      // Both ways print the text as it is, so a percent sign in it is not read as a format.
      if (control.Tint())
        ImGui::TextColored(ToImGui(*control.Tint()), "%s", control.Text().c_str());
      else
        ImGui::TextUnformatted(control.Text().c_str());
      break;
    case CheatControlKind::Button: {
      if (control.Tint()) ImGui::PushStyleColor(ImGuiCol_Button, ToImGui(*control.Tint()));
      const bool pressed = ImGui::Button(control.Text().c_str());
      // The tint is the same as at the push, since the press is only queued, so push and pop
      // match.
      if (control.Tint()) ImGui::PopStyleColor();
      if (pressed) Later([&control] { control.Press(); });
      break;
    }
    case CheatControlKind::Toggle: {
      bool on = control.On();
      if (ImGui::Checkbox(control.Text().c_str(), &on)) Later([&control, on] { control.SetOn(on); });
      break;
    }
    case CheatControlKind::InputField: {
      std::array<char, 256> buffer{};
      // At most 255 bytes are copied into a zeroed buffer, so the text stays terminated; a longer
      // one is cut, and the cut reaches the control only on an edit.
      std::strncpy(buffer.data(), control.Text().c_str(), buffer.size() - 1);
      ImGui::SetNextItemWidth(ImGui::GetFontSize() * 12.f);
      if (ImGui::InputText("##text", buffer.data(), buffer.size()))
        Later([&control, text = std::string(buffer.data())] { control.Type(text); });
      break;
    }
    case CheatControlKind::Slider: {
      float value = control.Value();
      ImGui::SetNextItemWidth(ImGui::GetFontSize() * 12.f);
      if (ImGui::SliderFloat("##value", &value, 0.f, 1.f)) Later([&control, value] { control.SetValue(value); });
      break;
    }
    case CheatControlKind::Dropdown: {
      const auto& options = control.Options();
      const int selected = control.Selected();
      // A negative index means no choice and shows an empty preview; any other must be within the
      // options.
      const char* preview = selected >= 0 ? options[static_cast<size_t>(selected)].c_str() : "";
      ImGui::SetNextItemWidth(ImGui::GetFontSize() * 14.f);
      if (ImGui::BeginCombo("##options", preview)) {
        for (int i = 0; i < static_cast<int>(options.size()); ++i) {
          // Keeps options with the same text apart.
          ImGui::PushID(i);
          if (ImGui::Selectable(options[static_cast<size_t>(i)].c_str(), i == selected))
            Later([&control, i] { control.Select(i); });
          ImGui::PopID();
        }
        ImGui::EndCombo();
      }
      break;
    }
  }
  ImGui::PopID();
}

}  // namespace mf
