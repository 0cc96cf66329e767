/*
 * Simulates paper pieces falling over a UI layer. A burst creates one image object per piece above
 * the top edge and records its motion; the frame step then advances that record and writes the
 * result to the object's position, scale, angle and colour. The piece list links the two: a piece
 * leaves it when its object is destroyed here or is found gone. Random numbers come from the
 * component's own state, so the order of draws inside a burst decides how the pieces look.
 */
#include "game/ui/UIConfetti.hpp"

#include <cmath>

#include "engine/platform/FramePacer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

namespace {
// The coins' own colours, so the celebration matches the field.
const Color Papers[] = {
    {0.55f, 0.85f, 0.70f, 1.f}, {0.45f, 0.70f, 0.95f, 1.f}, {0.98f, 0.55f, 0.45f, 1.f}, {0.98f, 0.85f, 0.35f, 1.f},
    {0.72f, 0.58f, 0.92f, 1.f}, {0.92f, 0.40f, 0.60f, 1.f}, {0.24f, 0.70f, 0.40f, 1.f}, {1.00f, 1.00f, 1.00f, 1.f},
};
constexpr float Gravity = -520.f;     // canvas units per second squared
constexpr float TerminalFall = -420.f;
constexpr float HalfWidth = 540.f;    // of the 1080 x 1920 reference canvas
constexpr float HalfHeight = 960.f;
}  // namespace

// Takes the upper 24 bits of the state and divides by 2^24, which a float holds exactly, so the
// result can be 0 but never reaches 1.
float UIConfetti::Next01() {
  // xorshift32
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
}

// A phase whose cosine is 0.5 gives 0.35 + 0.65 * 0.5 = 0.675; edge-on, with cosine 0, the minimum
// of 0.35 remains.
float UIConfetti::FlipWidth(float phase) {
  return MinimumFlipWidth + (1.f - MinimumFlipWidth) * std::abs(std::cos(phase));
}

void UIConfetti::Burst(int count) {
  // The burst count goes into the seed, so successive bursts differ while the first burst of each
  // new instance repeats the same pattern.
  _state = 0x2545F491u ^ (++_bursts * 0x9E3779B9u);
  World& world = GetWorld();
  for (int i = 0; i < count; ++i) {
    GameObject& go = world.Create("Confetti", &GetTransform());
    Piece p;
    p.Width = 14.f + 12.f * Next01();
    RectTransform& rect = RectTransform::Of(go);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({p.Width, p.Width * (1.4f + 0.8f * Next01())});
    auto& image = go.AddComponent<Image>();
    // The factor stays just under 8, so the index runs from 0 to 7 and fits the eight colours: a
    // draw of 0.5 gives 3.9995, index 3. Change it together with the table.
    p.Front = Papers[static_cast<size_t>(Next01() * 7.999f)];
    image.SetColor(p.Front);
    image.SetRaycastTarget(false);
    // Start heights spread from 1000 to 1900 units, so the pieces enter over time instead of as
    // one row.
    p.Position = {(Next01() * 2.f - 1.f) * HalfWidth, HalfHeight + 40.f + 900.f * Next01()};
    p.Velocity = {(Next01() * 2.f - 1.f) * 140.f, -120.f - 220.f * Next01()};
    p.Phase = Next01() * 6.2832f;
    p.Twirl = 4.f + 6.f * Next01();
    p.Spin = (Next01() * 2.f - 1.f) * 160.f;
    p.Angle = Next01() * 360.f;
    rect.SetAnchoredPosition(p.Position);
    p.Object = &go;
    _pieces.push_back(p);
  }
}

void UIConfetti::Clear() {
  for (Piece& p : _pieces)
    if (GameObject* go = p.Object.Get()) GetWorld().Destroy(go);
  _pieces.clear();
}

void UIConfetti::Update() {
  if (!_pieces.empty()) FramePacer::RequestFrame();
  const float dt = Time::DeltaTime();
  if (dt <= 0.f) return;
  std::erase_if(_pieces, [&](Piece& p) {
    GameObject* go = p.Object.Get();
    if (!go) return true;
    // Both speeds are negative, so the larger one caps the fall: from -120 the limit of -420 is
    // reached after about 0.58 seconds.
    p.Velocity.y = std::max(TerminalFall, p.Velocity.y + Gravity * dt);
    // The exponential keeps the damping independent of frame rate; about 45 percent of the drift
    // is left after one second.
    p.Velocity.x *= std::exp(-0.8f * dt);  // air slows the sideways drift
    p.Phase += p.Twirl * dt;
    p.Position += p.Velocity * dt;
    if (p.Position.y < -HalfHeight - 60.f) {
      GetWorld().Destroy(go);
      return true;
    }
    RectTransform& rect = RectTransform::Of(*go);
    // The sway is added only to the displayed position. Stored in the piece, it would pile up from
    // frame to frame.
    rect.SetAnchoredPosition({p.Position.x + 30.f * std::sin(p.Phase * 0.5f), p.Position.y});
    // The paper turning over about an axis that itself turns: its width swings down to a
    // third and back, and its back is a shade darker than its front.
    p.Angle += p.Spin * dt;
    const float turn = std::cos(p.Phase);
    go->GetTransform().SetLocalScale({FlipWidth(p.Phase), 1.f, 1.f});
    go->GetTransform().SetLocalEulerAngles({0.f, 0.f, p.Angle});
    if (auto* image = go->GetComponent<Image>()) {
      const float shade = turn >= 0.f ? 1.f : 0.72f;
      // Shaded from the stored front colour each time, so the darkening does not compound.
      image->SetColor({p.Front.r * shade, p.Front.g * shade, p.Front.b * shade, p.Front.a});
    }
    return false;
  });
}

UIConfetti& UIConfetti::Create(GameObject& parent) {
  GameObject& layer = parent.GetWorld().Create("Confetti", &parent.GetTransform());
  RectTransform::Of(layer).Stretch();
  return layer.AddComponent<UIConfetti>();
}

}  // namespace mf
