/*
 * Builds a moves counter in a world handed in by the caller, so tests can drive it without loading
 * a scene. The constructor first creates the objects and components, then hands them to the
 * display through its setters and leaves the first Initialize call to the test. The public
 * pointers let a test read what the display changed or disturb it on purpose.
 */
#pragma once
#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/ui/MovesLeftTextHolder.hpp"
#include "game/ui/UIMovesTracker.hpp"

namespace mf::test {

// A complete moves display: number label, title, content opacity, low-moves back (threshold
// 3), unlimited icon, defeat animator, and the colour table (3 red, 10 yellow, 100 white).
struct MovesDisplay {
  static constexpr glm::vec4 Red{1, 0, 0, 1}, Yellow{1, 1, 0, 1}, White{1, 1, 1, 1};

  explicit MovesDisplay(World& world) {
    GameObject& root = world.Create("moves");
    display = &root.AddComponent<UIMovesTracker>();
    // With no delay, hiding takes effect within the call, so tests can check it without running
    // frames. The low-moves back gets the same setting.
    display->SetHideDelay(0.f);
    animator = &root.AddComponent<Animator>();
    display->SetDefeatAnimator(animator);

    content = &world.Create("content", &root.GetTransform()).AddComponent<CanvasGroup>();
    title = &world.Create("title", &root.GetTransform()).AddComponent<CanvasGroup>();
    GameObject& scalingGo = world.Create("scaling", &root.GetTransform());
    scaling = &RectTransform::Of(scalingGo);
    home = &RectTransform::Of(world.Create("home", &root.GetTransform()));
    // An offset from zero lets a test tell a return to this place from a position that was merely
    // cleared.
    home->SetAnchoredPosition({0.f, -40.f});

    GameObject& numberGo = world.Create("number", &scalingGo.GetTransform());
    label = &numberGo.AddComponent<Label>();
    numberGo.AddComponent<CanvasGroup>();
    holder = &numberGo.AddComponent<MovesLeftTextHolder>();
    RectTransform::Of(numberGo).SetAnchoredPosition({5.f, 7.f});

    GameObject& backGo = world.Create("back", &root.GetTransform());
    back = &backGo.AddComponent<TweenAnimatedUIElement>();
    back->SetHideDelay(0.f);
    icon = &world.Create("icon", &root.GetTransform()).AddComponent<Image>();

    display->SetContentHolderCG(content);
    display->SetTitleTextCg(title);
    display->SetMovesLeftForBackActivation(3);
    display->SetBackForLowMovesLeft(back);
    display->SetUnlimitedMovesIcon(icon);
    display->SetMovesLeft(holder);
    display->SetScalingTransform(scaling);
    display->SetInitLocation(home);
    // The thresholds are deliberately out of order: a count of 4 must still give yellow, the entry
    // for 10, although 100 is listed first.
    display->SetMovesLeftToColors({{100, White}, {3, Red}, {10, Yellow}});
    display->SetBounceOnUpdateMoves(Bounce());
  }

  // A bounce of 0.2 s; the content record offers no setters, so read it from JSON.
  static BounceConfiguration Bounce() {
    // The database and the JSON end with this call; the configuration is returned by value.
    ContentDatabase db(Resources::Root());
    nlohmann::json json = {{"Duration", 0.2}, {"Punch", {0.2, 0.2, 0.2}}};
    return BounceConfiguration::FromJson(JsonReader(json, "test bounce"), db);
  }

  std::string Number() const { return label->Text(); }
  bool BackShown() const { return back->IsShown(); }

  // These pointers refer to components made in the caller's world and are not freed here, so that
  // world has to outlive their use.
  UIMovesTracker* display = nullptr;
  Animator* animator = nullptr;
  CanvasGroup* content = nullptr;
  CanvasGroup* title = nullptr;
  RectTransform* scaling = nullptr;
  RectTransform* home = nullptr;
  Label* label = nullptr;
  MovesLeftTextHolder* holder = nullptr;
  TweenAnimatedUIElement* back = nullptr;
  Image* icon = nullptr;
};

}  // namespace mf::test
