/*
 * Builds a small interactive scene: camera and light, twelve coin stacks, a tap handler and a
 * title with a button. Build computes each stack's place, value and height, and BuildStack makes
 * the objects. DemoTapper depends on the hierarchy made there: the collider sits on the stack
 * object, and the sparks are among that object's children. The button does not pass through
 * DemoTapper; it answers clicks through its own subscription.
 */
#include "game/scenes/DemoScene.hpp"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/ScaleAnimation.hpp"
#include "game/ui/TweenAnimatedUIElement.hpp"

namespace mf {
namespace {

// Vertical distance between the centres of neighbouring coins in a stack, also used to place the
// number and the sparks.
constexpr float CoinHeight = 0.16f;

// The default case colours the value 10, the fourth one Build uses.
glm::vec4 CoinColor(int value) {
  switch (value) {
    case 1: return {0.98f, 0.78f, 0.30f, 1.f};
    case 2: return {0.55f, 0.80f, 0.98f, 1.f};
    case 5: return {0.98f, 0.55f, 0.62f, 1.f};
    default: return {0.62f, 0.90f, 0.58f, 1.f};
  }
}

// Makes a new material on each call, so recolouring one result leaves the others alone.
std::shared_ptr<Material> Lit(glm::vec4 color) {
  auto m = std::make_shared<Material>(Shader::Find("Lit"));
  m->SetColor(color);
  return m;
}

// Taps on stacks: a ray from the camera finds the stack's collider; the stack bounces,
// sparks burst from its top and a click is heard.
class DemoTapper : public Component {
public:
  // May be empty, in which case a tap still bounces the stack and throws sparks but makes no
  // sound.
  AudioClipPtr Click;

protected:
  // Every frame: read the world-facing press (the UI may have taken it).
  void Update() override {
    if (!Input::GetPointerDown() || !Camera::Main()) return;
    RaycastHit hit;
    // A press that meets no collider within 100 units does nothing.
    if (!Physics::Raycast(Camera::Main()->ScreenPointToRay(Input::PointerPosition()), 100.f, &hit)) return;
    // The collider belongs to the stack, not to the slot, so the punch moves coins and number
    // while the tile stays still.
    GameObject* stack = &hit.Collider->Owner();
    Tweens::PunchScale(stack->GetTransform(), {0.25f, 0.25f, 0.25f}, 0.35f);
    if (auto* sparks = stack->GetComponentInChildren<ParticleSystem>(true)) sparks->Play();
    // The source is looked up on the tapper's own object, so one source serves all stacks.
    if (auto* source = GetComponent<AudioSource>(); source && Click) source->PlayOneShot(Click);
  }
};

void BuildStack(World& world, Transform& parent, glm::vec3 position, int value, int count,
                const std::shared_ptr<Mesh>& tile, const std::shared_ptr<Material>& tileMaterial,
                const std::shared_ptr<Mesh>& coin, const std::shared_ptr<Material>& coinMaterial) {
  auto& slot = world.Create(fmt::format("Slot {}", value), &parent);
  slot.GetTransform().SetLocalPosition(position);
  slot.AddComponent<MeshRenderer>(tile, tileMaterial);
  auto& stack = world.Create("Stack", &slot.GetTransform());
  // The size does not depend on the number of coins, so a single coin offers the same target as a
  // stack of four.
  auto& collider = stack.AddComponent<CapsuleCollider>();
  collider.SetRadius(0.5f);
  collider.SetHeight(1.2f);
  for (int i = 0; i < count; ++i) {
    auto& c = world.Create("Coin", &stack.GetTransform());
    // The stack starts 0.1 above the slot's origin, and half a coin is added to reach the centre:
    // the first coin sits at 0.18, the fourth at 0.66.
    c.GetTransform().SetLocalPosition({0.f, 0.1f + CoinHeight * (static_cast<float>(i) + 0.5f), 0.f});
    c.GetTransform().SetLocalScale(glm::vec3(0.86f));
    c.AddComponent<MeshRenderer>(coin, coinMaterial);
  }
  // The number lies on the top coin's face, read from above.
  auto& number = world.Create("Number", &stack.GetTransform());
  // Lies 0.01 above the stack's computed top, at 0.75 for four coins, so the text does not share a
  // plane with the coin's face.
  number.GetTransform().SetLocalPosition({0.f, 0.1f + CoinHeight * static_cast<float>(count) + 0.01f, 0.f});
  number.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
  auto& text = number.AddComponent<TextMesh>(std::to_string(value));
  text.SetSize(0.42f);
  auto& sparks = world.Create("Sparks", &stack.GetTransform());
  sparks.GetTransform().SetLocalPosition({0.f, 0.2f + CoinHeight * static_cast<float>(count), 0.f});
  auto& ps = sparks.AddComponent<ParticleSystem>();
  // Silent until DemoTapper calls Play; otherwise every stack would burst as the scene starts.
  ps.PlayOnAwake = false;
  ps.Bursts = {{0.f, 24}};
  ps.StartSpeed = {2.f, 4.f};
  ps.StartLifetime = {0.4f, 0.7f};
  ps.StartSize = {0.10f, 0.2f};
  ps.StartColor = CoinColor(value);
  ps.StartColorMax = {1.f, 1.f, 1.f, 1.f};
  ps.GravityModifier = 0.6f;
  ps.ConeAngle = 40.f;
  ps.Additive = true;
}

void BuildUi(World& world) {
  auto& canvasObject = world.Create("Demo Canvas");
  canvasObject.AddComponent<Canvas>().SetSortOrder(10);

  auto& title = world.Create("Title", &canvasObject.GetTransform());
  auto& titleRect = RectTransform::Of(title);
  // Anchor and pivot are both at the top centre, so the negative offset is the distance down from
  // the screen's upper edge, whatever its height.
  titleRect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  titleRect.SetPivot({0.5f, 1.f});
  titleRect.SetAnchoredPosition({0.f, -150.f});
  titleRect.SetSizeDelta({900.f, 200.f});
  auto& label = title.AddComponent<Label>();
  label.SetText("Mintfall");
  label.SetFontSize(150.f);
  label.SetColor({1.f, 1.f, 1.f, 1.f});
  label.SetShadow({true, {0.1f, 0.1f, 0.3f, 0.45f}, {6.f, -8.f}});

  auto& button = world.Create("Play Button", &canvasObject.GetTransform());
  auto& buttonRect = RectTransform::Of(button);
  // The same idea from below: the button's lower edge stays 170 units above the bottom of the
  // canvas.
  buttonRect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  buttonRect.SetPivot({0.5f, 0.f});
  buttonRect.SetAnchoredPosition({0.f, 170.f});
  buttonRect.SetSizeDelta({560.f, 170.f});
  auto& image = button.AddComponent<Image>();
  image.SetSprite(Sprite::RoundedRect(60.f));
  image.SetColor({0.30f, 0.78f, 0.44f, 1.f});
  button.AddComponent<Button>();
  auto& caption = world.Create("Caption", &button.GetTransform());
  RectTransform::Of(caption).Stretch();
  auto& captionLabel = caption.AddComponent<Label>();
  captionLabel.SetText("Tap a coin");
  captionLabel.SetFontSize(72.f);
  captionLabel.SetColor({1.f, 1.f, 1.f, 1.f});
  // The caption covers the whole button, so it must let presses through to it.
  captionLabel.SetRaycastTarget(false);

  auto& scaleIn = button.AddComponent<ScaleAnimation>();
  scaleIn.SetTargetScale({1.f, 1.f, 1.f});
  // Run as a from-animation with multiplier 0, the button grows from nothing to full size; OutBack
  // carries it slightly past that before it settles.
  scaleIn.SetFrom(true);
  scaleIn.SetTargetScaleMultiplier(0.f);
  scaleIn.SetDuration(0.45f);
  scaleIn.SetEase(Ease::OutBack);
  auto& element = button.AddComponent<TweenAnimatedUIElement>();
  element.AddInAnimation(&scaleIn);
  // Comes after AddInAnimation, so that the first showing has an animation to play.
  element.Show();
  ObjectRef<GameObject> buttonRef = &button;
  // Held for the scene's life by the button object itself.
  struct ClickBounce : Component {
    Subscription OnClick;
  };
  auto& bounce = button.AddComponent<ClickBounce>();
  // The subscription is stored in the component because it has to outlast this function. The
  // callback holds an object reference and tests it before use, so it does nothing once the button
  // is gone.
  bounce.OnClick = button.GetComponent<Button>()->OnClick.Subscribe([buttonRef] {
    if (buttonRef) Tweens::PunchScale(buttonRef->GetTransform(), {0.12f, 0.12f, 0.f}, 0.3f);
  });
}

}  // namespace

void DemoScene::Build(World& world) {
  auto& cameraObject = world.Create("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.Mode = Projection::Orthographic;
  camera.OrthographicSize = 4.6f;
  camera.ClearColor = {0.36f, 0.55f, 0.86f, 1.f};
  cameraObject.GetTransform().SetPosition({0.f, 9.f, -7.5f});
  cameraObject.GetTransform().LookAt({0.f, 0.f, -0.6f});
  // DemoTapper casts its rays from the main camera and ignores taps while there is none.
  Camera::SetMain(&camera);

  auto& light = world.Create("Sun");
  light.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  light.AddComponent<Light>();

  auto& field = world.Create("Field");
  // Both meshes and the tile material are shared by all twelve stacks; only the coin material is
  // made per stack.
  auto tile = Primitives::SlotTile();
  auto tileMaterial = Lit({0.93f, 0.95f, 1.f, 1.f});
  auto coin = Primitives::Coin();
  constexpr std::array<int, 4> values{1, 2, 5, 10};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Odd rows shift by half the 1.1 spacing so that the hexagons interlock. The final -0.27
      // recentres the pair: even rows run from -1.37 to 0.83, odd rows from -0.82 to 1.38.
      float x = (static_cast<float>(col) - 1.f) * 1.1f + (row % 2 ? 0.55f : 0.f) - 0.27f;
      // Rows are closer than columns, 0.95 against 1.1, because offset hexagons nest; z runs from
      // -1.425 to 1.425.
      float z = (static_cast<float>(row) - 1.5f) * 0.95f;
      // Values repeat along diagonals, so direct neighbours in a row differ. Row 2, column 1 takes
      // index 3, the value 10, and its stack gets 1 + 7 % 4 = 4 coins.
      int value = values[static_cast<size_t>((row + col) % 4)];
      BuildStack(world, field.GetTransform(), {x, 0.f, z}, value, 1 + (row * 3 + col) % 4, tile, tileMaterial,
                 coin, Lit(CoinColor(value)));
    }
  }

  // One object handles the taps for the whole field; the stacks carry no script of their own.
  auto& tapper = world.Create("Tapper");
  tapper.AddComponent<AudioSource>();
  tapper.AddComponent<DemoTapper>().Click = AudioClip::Load((Resources::Root() / "audio" / "tap_1.wav").string());

  BuildUi(world);
}

}  // namespace mf
