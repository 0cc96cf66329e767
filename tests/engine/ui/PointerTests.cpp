/*
 * Drives the interactive widgets with injected pointer and key input and checks the state, events
 * and colours that result. Pointer input is injected first, then frames are run, then the outcome
 * is read; checks on a faded tint need several frames. Callbacks record into locals of each test,
 * and a fixture flag tells whether a press got past the UI to the game world. The last test sends
 * a press through the real main loop instead of the fixture's frames.
 */
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "UiTestKit.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

using namespace mf;
using namespace mf::test;

class PointerTest : public UiTest {
protected:
  // The image gives the button something to tint and to hit. The handler keeps the raw clicks
  // pointer, so the counter must outlive every click that can still be raised.
  Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, int* clicks) {
    GameObject& go = MakeBox(parent, name, pos, size);
    go.AddComponent<Image>();
    auto& b = go.AddComponent<Button>();
    _subs += b.OnClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }
  // Runs a frame after each step, so that down, move and up are seen separately. The move is left
  // out when both points are equal, which makes a press without any motion.
  void Press(glm::vec2 down, glm::vec2 up) {
    Input::InjectDown(down.x, down.y);
    Frame();
    if (up != down) {
      Input::InjectMove(up.x, up.y);
      Frame();
    }
    Input::InjectUp(up.x, up.y);
    Frame();
  }
  // Lives as long as the fixture, while many handlers capture locals of the test body by
  // reference. No event may reach those handlers once the body has returned.
  Subscriptions _subs;
};

TEST_F(PointerTest, ButtonClicksOnReleaseInsideOnlyWhileInteractable) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas, "button", {0, 0}, {400, 200}, &clicks);
  // At 0.5 pixels per unit the button covers 200 x 100 pixels around its centre, so (20, 20) is
  // well outside and the later offset of (40, 10) stays inside.
  glm::vec2 inside = CenterOf(button.Owner()), outside{20, 20};

  struct Case {
    const char* Name;
    glm::vec2 Down, Up;
    int Clicks;
  };
  // A click needs both ends of the press on the button; the two points need not be the same.
  const Case cases[] = {
      {"press and release inside", inside, inside, 1},
      {"press inside, release outside", inside, outside, 0},
      {"press outside, release inside", outside, inside, 0},
      {"press and release at different points inside", inside, inside + glm::vec2(40, 10), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    clicks = 0;
    Press(c.Down, c.Up);
    EXPECT_EQ(clicks, c.Clicks);
  }

  clicks = 0;
  button.SetInteractable(false);
  Tap(inside);
  EXPECT_EQ(clicks, 0) << "a disabled button ignores presses";
  EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
  for (int i = 0; i < 6; ++i) Frame();  // the tint fades over 0.1 s
  EXPECT_EQ(button.Owner().GetComponent<Image>()->Tint(), button.Colors().Disabled) << "disabled tint applied";

  button.SetInteractable(true);
  auto& group = canvas.AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  // Cleared here so that the check below speaks of this tap alone.
  _pointerDownSeenByWorld = false;
  Tap(inside);
  EXPECT_EQ(clicks, 0) << "a non-interactable group above disables the button";
  EXPECT_FALSE(_pointerDownSeenByWorld) << "but its elements still block the press";
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(button.Owner().GetComponent<Image>()->Tint(), button.Colors().Disabled) << "the group's switch shows";
  // Switching off the component, not its object, lifts the group's hold while the button stays in
  // the tree.
  group.SetEnabled(false);
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_NE(button.CurrentState(), Selectable::State::Disabled) << "a disabled group has no effect";
  EXPECT_NE(button.Owner().GetComponent<Image>()->Tint(), button.Colors().Disabled);
  // The group is switched on again first, so only the change of parent can free the button.
  group.SetEnabled(true);
  GameObject& elsewhere = canvas.GetWorld().Create("Elsewhere");
  button.GetTransform().SetParent(&elsewhere.GetTransform());
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_NE(button.CurrentState(), Selectable::State::Disabled) << "moved out from under the group";
}

TEST_F(PointerTest, PressedButtonTakesPressedTintAndScale) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas, "button", {0, 0}, {400, 200}, &clicks);
  button.SetPressedScale(0.9f);
  glm::vec2 p = CenterOf(button.Owner());
  Input::InjectDown(p.x, p.y);
  // The pointer stays down all through these frames; releasing it earlier would end the pressed
  // state before the fade is done.
  for (int i = 0; i < 7; ++i) Frame();  // the tint fades over 0.1 s
  EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
  EXPECT_EQ(button.Owner().GetComponent<Image>()->Tint(), button.Colors().Pressed);
  // 400 x 200 units at 0.5 pixels per unit and a scale of 0.9 give 180 x 90 pixels.
  EXPECT_TRUE(Near(RectTransform::Of(button.Owner()).ScreenRect().Size, glm::vec2(400, 200) * 0.5f * 0.9f));
  Input::InjectUp(p.x, p.y);
  Frame();
  EXPECT_EQ(clicks, 1);
  // The size is back to 200 x 100 after a single frame, so the scale does not wait for a fade as
  // the tint does.
  EXPECT_TRUE(Near(RectTransform::Of(button.Owner()).ScreenRect().Size, glm::vec2(400, 200) * 0.5f));
}

// An element hides a press from the world if it is a raycast target and no group above or on it
// lets touches through. Whether it reacts to the press does not matter. The boxes do not overlap,
// so each point tests one element.
TEST_F(PointerTest, OnlyPressesOverBlockingElementsAreHiddenFromTheWorld) {
  GameObject& canvas = MakeCanvas();
  GameObject& image = MakeBox(canvas, "image", {-300, 600}, {300, 300});
  image.AddComponent<Image>();
  GameObject& label = MakeBox(canvas, "label", {300, 600}, {300, 300});
  label.AddComponent<Label>().SetText("not a target");
  GameObject& passThrough = MakeBox(canvas, "pass-through", {-300, 0}, {300, 300});
  passThrough.AddComponent<Image>();
  passThrough.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  int clicks = 0;
  Button& idle = MakeButton(canvas, "idle button", {300, 0}, {300, 300}, &clicks);
  idle.SetInteractable(false);
  GameObject& labelTarget = MakeBox(canvas, "label target", {0, -600}, {300, 300});
  // The flag alone makes the difference from the first label, which is left at its default and
  // lets the press through.
  labelTarget.AddComponent<Label>().SetRaycastTarget(true);

  struct Case {
    const char* Name;
    glm::vec2 Point;
    bool Consumed;
  };
  const Case cases[] = {
      {"raycast-target image", CenterOf(image), true},
      {"label that is not a target", CenterOf(label), false},
      {"image under a group that lets touches through", CenterOf(passThrough), false},
      {"non-interactable button", CenterOf(idle.Owner()), true},
      {"label made a target", CenterOf(labelTarget), true},
      {"empty screen", {10, 950}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    _pointerDownSeenByWorld = false;
    Tap(c.Point);
    EXPECT_EQ(_pointerDownSeenByWorld, !c.Consumed);
    EXPECT_FALSE(Input::GetPointer()) << "the press is over";
  }
}

TEST_F(PointerTest, TopCanvasByOrderGetsThePress) {
  GameObject& low = MakeCanvas(0, "low");
  GameObject& high = MakeCanvas(5, "high");
  int lowClicks = 0, highClicks = 0;
  MakeButton(low, "low button", {0, 0}, {500, 500}, &lowClicks);
  MakeButton(high, "high button", {0, 0}, {500, 500}, &highClicks);
  // The centre of the 540 x 960 screen, where all the buttons of this test overlap.
  glm::vec2 p{270, 480};

  Tap(p);
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);

  // Order 10 now beats 5, so low wins although it was created first.
  low.GetComponent<Canvas>()->SetSortOrder(10);
  Tap(p);
  EXPECT_EQ(lowClicks, 1);
  EXPECT_EQ(highClicks, 1);

  // Equal orders: the canvas enabled last is on top.
  high.GetComponent<Canvas>()->SetSortOrder(10);
  Tap(p);
  EXPECT_EQ(highClicks, 2);
  // Switching the object off and on makes low the canvas enabled last, which decides between two
  // orders of 10.
  low.SetActive(false);
  low.SetActive(true);
  Tap(p);
  EXPECT_EQ(lowClicks, 2);

  // Inside one canvas the element drawn last (later sibling) is on top.
  GameObject& solo = MakeCanvas(20, "solo");
  int first = 0, second = 0;
  MakeButton(solo, "first", {0, 0}, {500, 500}, &first);
  MakeButton(solo, "second", {0, 0}, {500, 500}, &second);
  Tap(p);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
}

TEST_F(PointerTest, RoundImagesCatchOnlyInsideTheirCircle) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& b = MakeButton(canvas, "round", {0, 0}, {400, 400}, &clicks);
  b.SetRaycastTarget(false);  // only its image catches touches
  b.Owner().GetComponent<Image>()->SetSprite(Sprite::Circle());
  UIRect r = RectTransform::Of(b.Owner()).ScreenRect();
  // The button is 200 pixels wide, so the radius is 100. This point lies 95 pixels from the centre
  // on both axes, about 134 in a straight line: inside the square, outside the circle.
  Tap(r.Min + glm::vec2(5, 5));
  EXPECT_EQ(clicks, 0) << "the corner of the square is outside the circle";
  Tap(r.Center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject& canvas = MakeCanvas();
  GameObject& outer = MakeBox(canvas, "outer", {0, 0}, {500, 500});
  GameObject& inner = MakeBox(outer, "inner", {0, 0}, {200, 200});
  auto& image = inner.AddComponent<Image>();
  image.SetColor({1, 1, 1, 0.5f});
  auto& a = outer.AddComponent<CanvasGroup>();
  auto& b = inner.AddComponent<CanvasGroup>();
  a.SetAlpha(0.5f);
  b.SetAlpha(0.4f);
  // The groups multiply to 0.5 * 0.4 = 0.2, and the image's own 0.5 brings the drawn alpha to 0.1.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(inner).Alpha, 0.2f);
  EXPECT_FLOAT_EQ(image.DrawColor(CanvasGroup::EffectOn(inner).Alpha).a, 0.1f);

  b.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(inner).Alpha, 0.4f);
  // Parent groups count again before the outer one is disabled; otherwise 0.4 would come from the
  // ignore flag and prove nothing about disabling.
  b.SetIgnoreParentGroups(false);
  a.SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(inner).Alpha, 0.4f) << "a disabled group has no effect";

  // Clips and tweens fade through the opacity interface.
  IOpacityTarget& fade = b;
  // Opacity above 1 is clamped, so 2 is stored as 1.
  fade.SetOpacity(2.f);
  EXPECT_FLOAT_EQ(b.Alpha(), 1.f);
  // On an image the opacity goes into the alpha of its colour.
  static_cast<IOpacityTarget&>(image).SetOpacity(0.25f);
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.25f);
}

TEST_F(PointerTest, PointerEventsFollowThePress) {
  GameObject& canvas = MakeCanvas();
  GameObject& box = MakeBox(canvas, "box", {0, 0}, {400, 400});
  box.AddComponent<Image>();
  auto& events = box.AddComponent<PointerEvents>();
  std::vector<std::string> log;
  // Makes a handler that logs one fixed word. Only the pointer is copied, which is enough for
  // string literals, and the log is held by reference.
  auto note = [&log](const char* what) { return [&log, what](const PointerEventData&) { log.push_back(what); }; };
  _subs += events.PointerEnter.Subscribe(note("enter"));
  _subs += events.PointerExit.Subscribe(note("exit"));
  _subs += events.PointerDown.Subscribe(note("down"));
  _subs += events.PointerUp.Subscribe(note("up"));
  _subs += events.PointerClick.Subscribe(note("click"));
  _subs += events.Drag.Subscribe(note("drag"));

  glm::vec2 in = CenterOf(box), out{10, 10};
  Input::InjectDown(in.x, in.y);
  Frame();
  Input::InjectMove(out.x, out.y);
  Frame();
  Input::InjectMove(in.x, in.y);
  Frame();
  Input::InjectUp(in.x, in.y);
  Frame();
  // Each frame adds its events in order: the press gives enter and down, leaving gives exit and
  // drag, returning gives enter and drag. Drag goes on outside the box, and the release still
  // counts as a click because it happens over the box that was pressed.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "exit", "drag", "enter", "drag", "up", "click"}));

  log.clear();
  events.SetEnabled(false);
  Tap(in);
  Input::InjectMove(out.x, out.y);
  Frame();
  EXPECT_TRUE(log.empty()) << "a disabled source raises nothing";
}

// A resting pointer is not hit-tested every frame; the next press must still find what
// appeared under it meanwhile, and the hover state catches up then.
TEST_F(PointerTest, PressAfterRestFindsWhatAppearedUnderThePointer) {
  GameObject& canvas = MakeCanvas();
  std::vector<std::string> log;
  // The inner handlers copy the name, since the parameter is gone by the time they run; the log is
  // shared by reference.
  auto watch = [&](GameObject& go, std::string name) {
    go.AddComponent<Image>();
    auto& events = go.AddComponent<PointerEvents>();
    auto note = [&log, name](const char* what) {
      return [&log, name, what](const PointerEventData&) { log.push_back(name + " " + what); };
    };
    _subs += events.PointerEnter.Subscribe(note("enter"));
    _subs += events.PointerExit.Subscribe(note("exit"));
    _subs += events.PointerClick.Subscribe(note("click"));
  };
  GameObject& below = MakeBox(canvas, "below", {0, 0}, {400, 400});
  watch(below, "below");
  glm::vec2 at = CenterOf(below);
  // Moving without pressing is enough for an enter event.
  Input::InjectMove(at.x, at.y, Input::MouseId);  // a hovering mouse
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"below enter"}));

  // Added later as a sibling and centred on the same point, so it is drawn over the first box and
  // takes the next press.
  GameObject& above = MakeBox(canvas, "above", {0, 0}, {200, 200});
  watch(above, "above");
  for (int i = 0; i < 5; ++i) Frame();
  Tap(at);
  EXPECT_EQ(log, (std::vector<std::string>{"below enter", "below exit", "above enter", "above click"}));
}

TEST_F(PointerTest, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
  GameObject& canvas = MakeCanvas();
  GameObject& go = MakeBox(canvas, "toggle", {0, 0}, {300, 120});
  go.AddComponent<Image>();
  GameObject& mark = MakeBox(go, "check", {0, 0}, {60, 60});
  auto& check = mark.AddComponent<Image>();
  auto& toggle = go.AddComponent<Toggle>();
  toggle.SetCheckmark(&check);
  std::vector<bool> changes;
  _subs += toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  // Attaching the checkmark already brings it in line with the toggle, which starts off.
  EXPECT_FALSE(check.Enabled());

  Tap(CenterOf(go));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(check.Enabled());
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check.Enabled());
  Tap(CenterOf(go));
  // Two entries for four changes or attempts: the first tap turns it on, setting on again changes
  // nothing, the quiet reset to off is not reported, and the last tap turns it on once more.
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(PointerTest, SliderValuesClampRoundAndFollowThePointer) {
  GameObject& canvas = MakeCanvas();
  GameObject& go = MakeBox(canvas, "slider", {0, 0}, {800, 80});
  auto& slider = go.AddComponent<Slider>();
  GameObject& area = _world.Create("fill area", &go.GetTransform());
  RectTransform::Of(area).Stretch();
  GameObject& fill = _world.Create("fill", &area.GetTransform());
  RectTransform::Of(fill).Stretch();
  fill.AddComponent<Image>();
  // The slider shows its value by moving the anchors of this rectangle inside the fill area, so
  // the fill follows the area's size by itself.
  slider.SetFillRect(&RectTransform::Of(fill));
  slider.SetRange(0, 10);
  std::vector<float> changes;
  _subs += slider.OnValueChanged.Subscribe([&](float v) { changes.push_back(v); });

  struct Case {
    float Set, Want;
    bool Whole;
  };
  // The cases run in order on one slider, and each result differs from the one before, so each
  // adds one entry to the log. NaN compares false with everything and would slip through a plain
  // range check; here it must end up as the minimum, 0.
  for (const Case& c : {Case{12, 10, false}, Case{-1, 0, false}, Case{3.6f, 4, true}, Case{NAN, 0, false}}) {
    slider.SetWholeNumbers(c.Whole);
    slider.SetValue(c.Set);
    EXPECT_FLOAT_EQ(slider.Value(), c.Want) << c.Set;
  }
  EXPECT_EQ(changes, (std::vector<float>{10, 0, 4, 0}));
  slider.SetWholeNumbers(false);

  UIRect track = RectTransform::Of(go).ScreenRect();
  // Turns a fraction of the track's width into a screen point at mid-height.
  auto at = [&](float t) { return glm::vec2(track.Min.x + track.Size.x * t, track.Center().y); };
  // Pressing the track sets the value at once: a quarter of the range 0 to 10 is 2.5. The move
  // that follows drags it to 7.5.
  Input::InjectDown(at(0.25f).x, at(0.25f).y);
  Frame();
  EXPECT_NEAR(slider.Value(), 2.5f, 1e-3f);
  Input::InjectMove(at(0.75f).x, at(0.75f).y);
  Frame();
  EXPECT_NEAR(slider.Value(), 7.5f, 1e-3f);
  EXPECT_NEAR(RectTransform::Of(fill).AnchorMax().x, 0.75f, 1e-4f);
  Input::InjectUp(at(0.75f).x, at(0.75f).y);
  Frame();

  slider.SetDirection(Slider::Direction::RightToLeft);
  Tap(at(0.25f));
  // Counted from the right, the point at 0.25 means 1 - 0.25 = 0.75 of the range. The fill now
  // grows from the right edge, so its left anchor moves, to 1 - 0.75 = 0.25.
  EXPECT_NEAR(slider.Value(), 7.5f, 1e-3f);
  EXPECT_NEAR(RectTransform::Of(fill).AnchorMin().x, 0.25f, 1e-4f);
}

TEST_F(PointerTest, DropdownOpensPicksAndCloses) {
  GameObject& canvas = MakeCanvas();
  GameObject& go = MakeBox(canvas, "dropdown", {0, 400}, {500, 100});
  go.AddComponent<Image>();
  GameObject& caption = MakeBox(go, "caption", {0, 0}, {480, 90});
  auto& label = caption.AddComponent<Label>();
  auto& dropdown = go.AddComponent<Dropdown>();
  dropdown.SetCaptionLabel(&label);
  dropdown.SetOptions({"Easy", "Normal", "Hard"});
  std::vector<int> changes;
  _subs += dropdown.OnValueChanged.Subscribe([&](int v) { changes.push_back(v); });
  EXPECT_EQ(label.Text(), "Easy");

  Tap(CenterOf(go));
  ASSERT_TRUE(dropdown.IsExpanded());
  auto items = dropdown.ListItems();
  ASSERT_EQ(items.size(), 3u);
  // Screen y grows downwards, so a larger y is lower on the screen.
  EXPECT_GT(CenterOf(*items[0]).y, RectTransform::Of(go).ScreenRect().Max().y) << "the list opens below";
  Tap(CenterOf(*items[2]));
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.Value(), 2);
  EXPECT_EQ(label.Text(), "Hard");

  Tap(CenterOf(go));
  ASSERT_TRUE(dropdown.IsExpanded());
  Tap({10, 950});
  EXPECT_FALSE(dropdown.IsExpanded()) << "a press outside closes the list";
  // Opening the list and closing it by a press outside report no change; only the pick does.
  EXPECT_EQ(changes, (std::vector<int>{2}));

  // The value is 2 at this point and a single option leaves only index 0.
  dropdown.SetOptions({"Only"});
  EXPECT_EQ(dropdown.Value(), 0) << "a value beyond the new options is clamped";
}

TEST_F(PointerTest, InputFieldTypesWhileFocused) {
  GameObject& canvas = MakeCanvas();
  GameObject& go = MakeBox(canvas, "field", {0, 0}, {600, 100});
  go.AddComponent<Image>();
  GameObject& text = MakeBox(go, "text", {0, 0}, {580, 90});
  auto& label = text.AddComponent<Label>();
  auto& field = go.AddComponent<InputField>();
  field.SetTextComponent(&label);
  std::vector<std::string> changes, ends;
  _subs += field.OnValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
  _subs += field.OnEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });

  // Sends text as SDL would and returns whether the UI took the event. strncpy fills the rest of
  // its range with zeros, so short strings end properly; longer ones would be cut to the event's
  // buffer.
  auto type = [](const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, s, sizeof(e.text.text) - 1);
    return UISystem::Get().HandleEvent(e);
  };
  auto key = [](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return UISystem::Get().HandleEvent(e);
  };

  EXPECT_FALSE(type("x")) << "no typing before the field has focus";
  Tap(CenterOf(go));
  ASSERT_TRUE(field.IsFocused());
  EXPECT_TRUE(type("h\xC3\xA9\xE2\x82\xAC"));  // h, e-acute, euro sign
  // Three characters in 1 + 2 + 3 = 6 bytes of UTF-8. Backspace has to drop all three bytes of the
  // last one, or a broken sequence would remain.
  EXPECT_EQ(field.Text(), "h\xC3\xA9\xE2\x82\xAC");
  // The caret is part of the label only; the field's own text never contains it.
  EXPECT_EQ(label.Text(), field.Text() + "|") << "the label shows the caret while editing";
  key(SDLK_BACKSPACE);
  EXPECT_EQ(field.Text(), "h\xC3\xA9") << "backspace removes one whole character";
  EXPECT_TRUE(key(SDLK_RETURN));
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9"}));

  field.SetText("");
  field.SetContentType(InputField::ContentType::IntegerNumber);
  field.SetCharacterLimit(4);
  // Gives the field focus without a tap, so that typing is accepted.
  field.ActivateInputField();
  // Traced: the minus, 1 and 2 are taken, a is dropped, the second minus is dropped because it is
  // not leading, 3 fills the fourth place and 4 no longer fits.
  type("-1a2-34");
  EXPECT_EQ(field.Text(), "-123") << "digits, a leading minus, at most four characters";
  Tap({10, 950});
  EXPECT_FALSE(field.IsFocused()) << "a press elsewhere ends the editing";
  // Return ended the first edit and the press elsewhere the second, one report each.
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(changes.back(), "-123");
}

TEST_F(PointerTest, HeadlessMainLoopClicksAnInjectedPress) {
  // The autoplay bot's path: an injected press through the real frame, no window, no GL.
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas, "play", {0, -500}, {400, 160}, &clicks);
  bool worldSawPress = false;
  // Hooks belong to the loop and not to the test, so leftovers are cleared before and after. The
  // hook added below captures a local by reference and must not outlive this body.
  MainLoop::ClearHooks();
  UIFrameHooks::Install();
  // The result is gathered over all frames, since the press is new in only some of them.
  MainLoop::AddHook(FrameStage::TweenUpdate, [&](const FrameInfo&) { worldSawPress |= Input::GetPointerDown(); });
  LoopOptions options;
  options.Headless = true;
  // Ends the loop below, whose body is empty; the whole press and release must fit into these
  // frames.
  options.MaxFrames = 4;
  ASSERT_TRUE(MainLoop::Open(options));
  glm::vec2 p = CenterOf(button.Owner());
  Input::InjectPress(p.x, p.y);
  while (MainLoop::RunFrame()) {
  }
  MainLoop::Close();
  UIFrameHooks::Uninstall();
  MainLoop::ClearHooks();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(worldSawPress);
}
