/*
 * Builds the start screen entirely in code and passes a press on its play button to the UI
 * manager. Create assembles the bar, emblem, name, button and animations under an inactive root,
 * then attaches the screen component and activates the root. Waking subscribes to the button's
 * click. From then on one flag, cleared by showing and set by hiding or by the first press, lets
 * at most one press through per showing.
 */
#include "game/scenes/StartScreen.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/platform/ContentError.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/MaterialData.hpp"
#include "game/field/CoinLook.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

// Before Awake this only stores the button, and Awake subscribes later; after it, a replacement
// button is subscribed at once.
void StartScreen::SetPlayButton(Button* button) {
  _playButton = button;
  if (_awoken) Listen();
}

Button* StartScreen::PlayButton() const { return _playButton.Get(); }

void StartScreen::Awake() {
  _awoken = true;
  Listen();
}

// Drops the old subscription first, so a replaced button no longer starts the game and calling
// this twice does not double the click. Without a button the screen simply listens to nothing.
void StartScreen::Listen() {
  _click.Reset();
  if (Button* button = PlayButton()) _click = button->OnClick.Subscribe([this] { OnPlayClick(); });
}

// Rearms the press guard for the new showing. The play button is present only if a game manager
// exists and reports a level to play, and this is asked again at every showing.
void StartScreen::Show() {
  _clicked = false;
  TweenAnimatedUIElement::Show();
  const GameManager* manager = GameManager::Instance.Get();
  if (Button* button = PlayButton()) button->Owner().SetActive(manager && manager->HasLevelToPlay());
}

void StartScreen::Hide() {
  // A press on the fading screen must not start a second level.
  _clicked = true;
  TweenAnimatedUIElement::Hide();
}

// The flag is set before the UI manager is called, so a second press, even one arriving during
// that call, is ignored until the next Show. Without a UI manager the press is still used up.
void StartScreen::OnPlayClick() {
  if (_clicked || !IsShown()) return;
  _clicked = true;
  if (UIManager* ui = UIManager::Instance.Get()) ui->OnStartGameClick();
}

// [SECTION] Default look

namespace {
// Both anchors are the same point, so the size delta is the element's actual size and does not
// follow the parent's.
GameObject& Place(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}

// The size only sets the corner radius of a squared coin, so it should match the object's own
// size: 105.4 gives a radius of about 31.6. Raycasts are off because the shape is pure decoration.
Image& Disc(GameObject& go, const Color& color, CoinOutline shape, float size) {
  auto& image = go.AddComponent<Image>();
  image.SetSprite(shape == CoinOutline::Squared ? Sprite::RoundedRect(size * 0.3f) : Sprite::Circle());
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// How a coin kind of the content looks on the emblem; a plain gold coin if it is missing.
struct EmblemCoin {
  Color Face{0.98f, 0.80f, 0.26f, 1.f};
  Color Text{0.16f, 0.13f, 0.2f, 1.f};
  CoinOutline Shape = CoinOutline::Round;
  std::string Number = "1";
};

// A ContentError ends the reading where it happens: fields read before it keep the content's
// values, the rest keep the defaults. If the material lookup throws, for example, the coin stays
// gold and shows "1", since the number is read last. Other exceptions pass through.
EmblemCoin EmblemCoinOf(const std::string& kind) {
  EmblemCoin look;
  try {
    ContentDatabase& content = ContentDatabase::Instance();
    const CoinData& coin = content.Coin(kind);
    if (!coin.Material().empty()) look.Face = content.Material(coin.Material()).Color();
    look.Text = coin.TextColor();
    look.Shape = CoinLook::OutlineFor(&coin);
    look.Number = std::to_string(coin.Denomination());
  } catch (const ContentError&) {
  }
  return look;
}
}  // namespace

StartScreen& StartScreen::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("StartScreen", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform::Of(root).Stretch();
  root.AddComponent<CanvasGroup>();

  // The top bar: a soft band under the coin counter and the gear, holding the game's mark
  // (a little pile of coins beside the name). The far end of the road runs under it; the
  // road's nodes near the player stay clear between the bar and the play button.
  GameObject& bar = Place(root, "TopBar", {0.5f, 1.f}, {0.f, -HeaderHeight * 0.5f + HeaderOverhang * 0.5f},
                          {1120.f, HeaderHeight + HeaderOverhang});
  auto& barImage = bar.AddComponent<Image>();
  barImage.SetSprite(Sprite::RoundedRect(HeaderOverhang));
  barImage.SetColor({0.05f, 0.15f, 0.24f, 0.62f});
  barImage.SetRaycastTarget(false);

  // The mark: the coins on the left, the name on the right, centred together.
  constexpr float EmblemScale = 0.62f, EmblemWidth = 380.f * EmblemScale, NameWidth = 480.f, Gap = 24.f;
  // The emblem is 380 * 0.62 = 235.6 wide, so the mark spans 235.6 + 24 + 480 = 739.6 and starts
  // at -369.8. That puts the emblem's centre at -252 and the name's at 129.8.
  constexpr float MarkLeft = -(EmblemWidth + Gap + NameWidth) * 0.5f;
  GameObject& emblem = Place(root, "Emblem", {0.5f, 1.f}, {MarkLeft + EmblemWidth * 0.5f, -MarkY},
                             {EmblemWidth, 300.f * EmblemScale});
  // Offsets and sizes are in unscaled emblem units: the outer coins reach 105 + 85 = 190 to each
  // side, which is where the width of 380 comes from. A change here needs the same change there.
  const struct {
    glm::vec2 At;
    float Size;
    const char* Kind;
  } coins[] = {{{-105.f, -35.f}, 170.f, "Coin 2"}, {{105.f, -35.f}, 170.f, "Coin 5"}, {{0.f, 40.f}, 190.f, "Coin 10"}};
  for (const auto& c : coins) {
    EmblemCoin look = EmblemCoinOf(c.Kind);
    const float size = c.Size * EmblemScale;
    GameObject& rim = Place(emblem, "Coin", {0.5f, 0.5f}, c.At * EmblemScale, {size, size});
    // The rim is the face colour darkened to 78 percent with its alpha kept; the face covers the
    // inner 80 percent, leaving the rest as a border.
    Disc(rim, look.Face * glm::vec4(0.78f, 0.78f, 0.78f, 1.f), look.Shape, size);
    GameObject& face = Place(rim, "Face", {0.5f, 0.5f}, {0.f, 0.f}, {size * 0.8f, size * 0.8f});
    Disc(face, look.Face, look.Shape, size * 0.8f);
    auto& number = face.AddComponent<Label>();
    number.SetText(look.Number);
    number.SetFont("Bold");
    number.SetFontSize(size * 0.36f);
    number.SetColor(look.Text);
  }

  // The box is 80 wider than NameWidth, 40 on each side, without shifting the name's centre.
  GameObject& nameGo = Place(root, "Name", {0.5f, 1.f}, {MarkLeft + EmblemWidth + Gap + NameWidth * 0.5f, -MarkY},
                             {NameWidth + 80.f, 180.f});
  auto& name = nameGo.AddComponent<Label>();
  name.SetText("Mintfall");
  name.SetFont("Display");
  name.SetFontSize(128.f);
  name.SetWrap(false);
  name.SetOutline({true, {0.05f, 0.2f, 0.22f, 1.f}, 5.f});

  GameObject& buttonGo = Place(root, "Play", {0.5f, 0.f}, {0.f, PlayButtonY}, {600.f, 180.f});
  auto& buttonImage = buttonGo.AddComponent<Image>();
  buttonImage.SetSprite(Sprite::RoundedRect(70.f));
  buttonImage.SetColor({0.27f, 0.74f, 0.42f, 1.f});
  auto& button = buttonGo.AddComponent<Button>();
  button.SetPressedScale(0.95f);
  GameObject& labelGo = world.Create("Label", &buttonGo.GetTransform());
  RectTransform::Of(labelGo).Stretch();
  auto& label = labelGo.AddComponent<Label>();
  label.SetFont("Bold");
  label.SetFontSize(84.f);
  label.SetOutline({true, {0.08f, 0.3f, 0.15f, 1.f}, 4.f});
  auto& text = labelGo.AddComponent<LocalizeTextComponent>();
  text.SetUiLabel(&label);
  text.SetTerm("Play");

  auto& fadeIn = root.AddComponent<FadeAnimation>();
  fadeIn.SetSetInitial(true);
  fadeIn.SetDuration(0.3f);
  auto& fadeOut = root.AddComponent<FadeAnimation>();
  fadeOut.SetTargetAlpha(0.f);
  fadeOut.SetDuration(0.2f);
  // The pop sits on the button's object, so it scales the button alone while the fades belong to
  // the whole screen. It ends at 0.15 + 0.35 = 0.5 s, after the 0.3 s fade-in, and OutBack
  // overshoots slightly before settling.
  auto& pop = buttonGo.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  pop.SetDelay(0.15f);
  pop.SetDuration(0.35f);
  pop.SetEase(Ease::OutBack);

  auto& screen = root.AddComponent<StartScreen>();
  screen.SetPlayButton(&button);
  screen.AddInAnimation(&fadeIn);
  screen.AddInAnimation(&pop);
  screen.AddOutAnimation(&fadeOut);
  // Matches the fade-out's 0.2 s duration; change the two together.
  screen.SetHideDelay(0.2f);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  text.UpdateText();
  return screen;
}

}  // namespace mf
