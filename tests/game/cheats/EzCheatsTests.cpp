// The cheats panel's toolkit: pages, the static area, the build context's controls and the
// switches, all through the retained model, without a window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/cheats/EzCheats.hpp"
#include "game/services/Services.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

namespace {

class EzCheatsTest : public ::testing::Test {
protected:
  // Makes the panel on first use and returns the same one afterwards, so a test can call this
  // freely without adding a second panel.
  EzCheats& Panel() {
    if (!_panel) _panel = &frames.world.Create("EzCheats").AddComponent<EzCheats>();
    return *_panel;
  }
  test::Frames frames;

private:
  // Not owned: the component belongs to an object in the frames' world.
  EzCheats* _panel = nullptr;
};

}  // namespace

TEST_F(EzCheatsTest, TheFirstPageShowsAndLaterOnesWaitForTheirSelector) {
  EzCheats& panel = Panel();
  EzCheatsTab* general = nullptr;
  EzCheatsTab* audio = nullptr;
  // AddTab fills in the page pointer passed to it and returns a build context, so controls can be
  // chained straight on.
  panel.AddTab(general, "General").Button("Hello", nullptr);
  EXPECT_EQ(panel.ActiveTab(), "General");
  EXPECT_TRUE(general->Visible());
  EXPECT_TRUE(panel.Selector("General")->Active());
  EXPECT_FALSE(panel.SelectorRowShown()) << "one page needs no selectors";

  // Adding a page does not change the one in view; it only makes the selector row appear, now that
  // there is a choice.
  panel.AddTab(audio, "Audio");
  EXPECT_EQ(panel.ActiveTab(), "General");
  EXPECT_FALSE(audio->Visible());
  EXPECT_FALSE(panel.Selector("Audio")->Active());
  EXPECT_TRUE(panel.SelectorRowShown());

  int audioShown = 0;
  // Subscribed after the page was added, so the count covers just the selector press and the later
  // opening.
  Subscription s = audio->Shown.Subscribe([&] { ++audioShown; });
  panel.Selector("Audio")->Press();
  EXPECT_EQ(panel.ActiveTab(), "Audio");
  EXPECT_TRUE(audio->Visible());
  EXPECT_FALSE(general->Visible());
  EXPECT_TRUE(panel.Selector("Audio")->Active());
  EXPECT_FALSE(panel.Selector("General")->Active());
  EXPECT_EQ(audioShown, 1);
  panel.Open();
  EXPECT_EQ(audioShown, 2) << "opening shows the page in view again";
}

TEST_F(EzCheatsTest, AnUnknownPageFailsAndChangesNothing) {
  EzCheats& panel = Panel();
  EzCheatsTab* general = nullptr;
  panel.AddTab(general, "General");
  try {
    // The name has to be looked up before the current page is hidden, or the checks after the
    // catch would find no page in view.
    panel.SwitchToTab("Nope");
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(std::string(e.what()), "No tab named Nope");
  }
  EXPECT_EQ(panel.ActiveTab(), "General");
  EXPECT_TRUE(general->Visible());
}

TEST_F(EzCheatsTest, ARepeatedPageNameIsRefusedBeforeAnythingIsMade) {
  EzCheats& panel = Panel();
  EzCheatsTab* first = nullptr;
  int pressed = 0;
  panel.AddTab(first, "General").Button("Once", [&] { ++pressed; });
  EzCheatsTab* second = nullptr;
  // The name is tested before the page pointer is written and before a selector is made, so a
  // refused call leaves both the caller's variable and the panel as they were.
  EXPECT_THROW(panel.AddTab(second, "General"), std::invalid_argument);
  EXPECT_EQ(second, nullptr) << "no page handed out";
  EXPECT_EQ(panel.TabNames(), std::vector<std::string>{"General"});
  EXPECT_FALSE(panel.SelectorRowShown()) << "no second selector appeared";
  EXPECT_EQ(panel.Tab("General"), first);
  // Pressing the old button shows that the refused call did not detach or replace the first page's
  // listeners.
  panel.Find("Once")->Press();
  EXPECT_EQ(pressed, 1) << "the first page works on";
}

TEST_F(EzCheatsTest, APanelWithoutPagesOpensOnItsStaticArea) {
  EzCheats& panel = Panel();
  bool restarted = false;
  panel.AddStaticTab().Button("Restart", [&] { restarted = true; });
  EXPECT_FALSE(panel.IsOpen()) << "the panel starts closed";
  // Opening normally shows the active page again; here there is none, and it has to skip that step
  // without throwing.
  EXPECT_NO_THROW(panel.Open());
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_EQ(panel.ActiveTab(), "");
  panel.Find("Restart")->Press();
  EXPECT_TRUE(restarted);
  panel.Close();
  EXPECT_FALSE(panel.IsOpen());
}

TEST_F(EzCheatsTest, TheSwitchesAreWhatTheGameReads) {
  EzCheats& panel = Panel();
  // Taken after the panel exists, because adding the panel is what connects the service.
  CheatsService& service = Services::Cheats.Get();
  EXPECT_EQ(&service, static_cast<CheatsService*>(&panel)) << "the panel is the game's cheats service";
  EXPECT_FALSE(service.UnlimitedMoves());
  EXPECT_TRUE(service.SmoothLevelTransition());
  std::vector<bool> raised;
  Subscription s = service.UnlimitedMovesUpdated().Subscribe([&](bool v) { raised.push_back(v); });
  panel.SetUnlimitedMoves(true);
  // The repeated value is deliberate: a listener hears about it again, so it must bear being told
  // the same thing twice.
  panel.SetUnlimitedMoves(true);
  panel.SetUnlimitedMoves(false);
  EXPECT_EQ(raised, (std::vector<bool>{true, true, false})) << "every set raises, changed or not";
  panel.SetSmoothLevelTransition(false);
  EXPECT_FALSE(service.SmoothLevelTransition());
}

TEST_F(EzCheatsTest, ControlsStartQuietlyAndCallBackOnChange) {
  EzCheats& panel = Panel();
  EzCheatsTab* tab = nullptr;
  std::vector<std::string> calls;
  CheatControl* matched = nullptr;
  CheatControl* unmatched = nullptr;
  CheatControl* field = nullptr;
  // The calls on this row chain because each returns the context. Those that take a trailing
  // pointer fill it with the control they made, for use once the chain is done.
  EzCheatsBuildContext row = panel.AddTab(tab, "General").XLayout();
  row.Toggle("On", true, [&](bool v) { calls.push_back(v ? "on" : "off"); })
      .Slider(0.25f, [&](float v) { calls.push_back("slider " + std::to_string(v).substr(0, 4)); })
      .Dropdown(
          {"a", "b", "a", "c"}, "a", [&](int i) { calls.push_back("chose " + std::to_string(i)); }, matched)
      .Dropdown({"x", "y"}, "zzz", nullptr, unmatched)
      .InputField(
          "seed", [&](const std::string& t) { calls.push_back("typed " + t); }, field)
      .Button("Silent", nullptr);
  EXPECT_TRUE(calls.empty()) << "initial values raise nothing";
  CheatControl* toggle = panel.Find("On", CheatControlKind::Toggle);
  ASSERT_TRUE(toggle);
  EXPECT_TRUE(toggle->On());
  // The text "a" stands at 0 and 2, and the later one wins. Callers with repeated option texts
  // therefore cannot start on the first of them this way.
  EXPECT_EQ(matched->Selected(), 2) << "the last option of that text";
  EXPECT_EQ(unmatched->Selected(), 0) << "no match keeps the default choice";
  EXPECT_EQ(field->Text(), "seed");
  // Sliders and dropdowns carry no label, so the slider is found by an empty name together with
  // its kind.
  EXPECT_FLOAT_EQ(panel.Find("", CheatControlKind::Slider)->Value(), 0.25f);

  toggle->Toggle();
  // The callback writes 0.500000 cut to four characters, hence "slider 0.50" in the expected list.
  panel.Find("", CheatControlKind::Slider)->SetValue(0.5f);
  matched->Select(3);
  // With four options the valid indexes are 0 to 3, so this changes nothing and raises nothing;
  // "chose 3" stays the one dropdown entry.
  matched->Select(9);    // no such option
  unmatched->Select(1);  // no callback: skipped
  field->Type("42");
  panel.Find("Silent")->Press();
  // The list is in the order of the changes above, which shows that callbacks run inside the call
  // that makes the change. The two controls without a callback leave no entry.
  EXPECT_EQ(calls, (std::vector<std::string>{"off", "slider 0.50", "chose 3", "typed 42"}));
  EXPECT_EQ(unmatched->Selected(), 1);
}

TEST_F(EzCheatsTest, DetachedListenersCallNothing) {
  CheatControl column(CheatControlKind::Column);
  EzCheatsBuildContext::UnsubscribeList detach;
  int calls = 0;
  // The context needs no panel: it adds controls to any column it is given and puts the detaching
  // actions into the caller's list.
  EzCheatsBuildContext(column, detach)
      .Button("B", [&] { ++calls; })
      .Toggle("T", false, [&](bool) { ++calls; })
      .Slider(0.f, [&](float) { ++calls; })
      .Dropdown({"a", "b"}, "a", [&](int) { ++calls; });
  EXPECT_EQ(detach.size(), 4u) << "one detaching action per listener";
  // Running the list cuts off the callbacks while the controls live on, so a control that outlasts
  // its listener does not call into it.
  for (auto& action : detach) action();
  column.Find("B")->Press();
  column.Find("T")->Toggle();
  column.FindKind(CheatControlKind::Slider)->SetValue(1.f);
  column.FindKind(CheatControlKind::Dropdown)->Select(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(column.Find("T")->On()) << "the control itself still changes";
}
