#include "engine/input/Input.hpp"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Assert.hpp"

namespace mf {

namespace {

enum class RawKind { Down, Move, Up, Cancel };
struct RawEvent {
  RawKind Kind;
  int64_t Id;
  glm::vec2 Position;
};

// Far more than a frame ever brings; a flood beyond it is dropped rather than kept.
constexpr size_t kMaxQueued = 4096;

struct State {
  std::vector<Touch> Touches;
  std::deque<RawEvent> Queue;
  glm::vec2 Pointer{0.f};
  bool Down = false, Up = false, Held = false;
  bool Consumed = false;  // for the current press, until it ends
  int64_t PrimaryId = 0;
  bool HasPrimary = false;
  glm::ivec2 Pixels{540, 960};
  glm::ivec2 WindowUnits{540, 960};
};
State g;

Touch* FindTouch(int64_t id) {
  for (auto& t : g.Touches)
    if (t.FingerId == id) return &t;
  return nullptr;
}

bool IsLive(const Touch& t) { return t.Phase != TouchPhase::Ended && t.Phase != TouchPhase::Cancelled; }

void Queue(RawKind kind, int64_t id, glm::vec2 position) {
  if (g.Queue.size() >= kMaxQueued) return;
  g.Queue.push_back({kind, id, position});
}

glm::vec2 FromWindowUnits(float x, float y) {
  glm::vec2 scale = glm::vec2(g.Pixels) / glm::max(glm::vec2(g.WindowUnits), glm::vec2(1.f));
  return {x * scale.x, y * scale.y};
}

// Applies one event; false when it must wait for the next frame (a release right after a
// press of this frame would hide the press from anyone polling once per frame).
bool Apply(const RawEvent& e) {
  Touch* t = FindTouch(e.Id);
  switch (e.Kind) {
    case RawKind::Down: {
      if (t && IsLive(*t)) return true;  // a second down without an up: keep the first
      if (t) return false;               // ended this frame: the new press starts next frame
      bool primary = !g.HasPrimary && std::none_of(g.Touches.begin(), g.Touches.end(), IsLive);
      g.Touches.push_back({e.Id, TouchPhase::Began, e.Position, {0.f, 0.f}, primary});
      if (primary) {
        g.HasPrimary = true;
        g.PrimaryId = e.Id;
        g.Down = g.Held = true;
        g.Consumed = false;
        g.Pointer = e.Position;
      }
      return true;
    }
    case RawKind::Move: {
      if (!t || !IsLive(*t)) {
        if (e.Id == Input::MouseId && !g.Held) g.Pointer = e.Position;  // hovering mouse
        return true;
      }
      t->DeltaPosition += e.Position - t->Position;
      t->Position = e.Position;
      if (t->Phase == TouchPhase::Stationary) t->Phase = TouchPhase::Moved;
      if (t->Primary) g.Pointer = e.Position;
      return true;
    }
    case RawKind::Up:
    case RawKind::Cancel: {
      if (!t || !IsLive(*t)) return true;
      if (t->Phase == TouchPhase::Began) return false;
      bool cancel = e.Kind == RawKind::Cancel;
      if (!cancel) {
        t->DeltaPosition += e.Position - t->Position;
        t->Position = e.Position;
      }
      t->Phase = cancel ? TouchPhase::Cancelled : TouchPhase::Ended;
      if (t->Primary) {
        g.Held = false;
        g.Up = !cancel;  // a cancelled press is no release to act on
        g.HasPrimary = false;
        g.Pointer = t->Position;
      }
      return true;
    }
  }
  return true;
}

}  // namespace

// [SECTION] Queries

bool Input::GetPointerDown() { return g.Down && !g.Consumed; }
bool Input::GetPointerUp() { return g.Up && !g.Consumed; }
bool Input::GetPointer() { return g.Held && !g.Consumed; }
glm::vec2 Input::PointerPosition() { return g.Pointer; }
bool Input::RawPointerDown() { return g.Down; }
bool Input::RawPointerUp() { return g.Up; }
bool Input::RawPointer() { return g.Held; }
bool Input::PointerConsumed() { return g.Consumed; }
void Input::ConsumePointer() { g.Consumed = true; }
int Input::TouchCount() { return static_cast<int>(g.Touches.size()); }

const Touch& Input::GetTouch(int index) {
  MF_ASSERT(index >= 0 && index < TouchCount(), "GetTouch index must be below TouchCount()");
  return g.Touches[static_cast<size_t>(index)];
}

// [SECTION] Screen

void Input::SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  g.Pixels = {std::max(1, pixelWidth), std::max(1, pixelHeight)};
  g.WindowUnits = {std::max(1, windowWidth), std::max(1, windowHeight)};
}

glm::ivec2 Input::ScreenSize() { return g.Pixels; }

float Input::ReferenceScale() {
  return std::min(static_cast<float>(g.Pixels.x) / 1080.f, static_cast<float>(g.Pixels.y) / 1920.f);
}

glm::vec2 Input::ToReference(glm::vec2 screenPixels) { return screenPixels / ReferenceScale(); }

// [SECTION] Feeding

void Input::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events made from fingers; the fingers count already.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      Queue(e.type == SDL_MOUSEBUTTONDOWN ? RawKind::Down : RawKind::Up, MouseId,
            FromWindowUnits(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      Queue(RawKind::Move, MouseId, FromWindowUnits(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to the window; ids are per device.
      glm::vec2 p{std::clamp(e.tfinger.x, 0.f, 1.f) * static_cast<float>(g.Pixels.x),
                  std::clamp(e.tfinger.y, 0.f, 1.f) * static_cast<float>(g.Pixels.y)};
      int64_t id = static_cast<int64_t>((static_cast<uint64_t>(e.tfinger.touchId) << 32) ^
                                        static_cast<uint64_t>(e.tfinger.fingerId)) &
                   0x7fffffffffffffff;
      RawKind kind = e.type == SDL_FINGERDOWN ? RawKind::Down : e.type == SDL_FINGERUP ? RawKind::Up : RawKind::Move;
      Queue(kind, id, p);
      return;
    }
    case SDL_WINDOWEVENT:
      // Focus lost mid-press: the release will never come, so the press is cancelled.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        for (auto& t : g.Touches)
          if (IsLive(t)) Queue(RawKind::Cancel, t.FingerId, t.Position);
      return;
    default: return;
  }
}

void Input::InjectPress(float x, float y) {
  Queue(RawKind::Down, InjectedId, {x, y});
  Queue(RawKind::Up, InjectedId, {x, y});
}
void Input::InjectDown(float x, float y, int64_t id) { Queue(RawKind::Down, id, {x, y}); }
void Input::InjectMove(float x, float y, int64_t id) { Queue(RawKind::Move, id, {x, y}); }
void Input::InjectUp(float x, float y, int64_t id) { Queue(RawKind::Up, id, {x, y}); }
void Input::InjectCancel(int64_t id) { Queue(RawKind::Cancel, id, {0.f, 0.f}); }

void Input::NewFrame() {
  std::erase_if(g.Touches, [](const Touch& t) { return !IsLive(t); });
  for (auto& t : g.Touches) {
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = {0.f, 0.f};
  }
  if (g.Up || !g.Held) g.Consumed = false;  // a consumed press stays hidden until it ends
  g.Down = g.Up = false;
  while (!g.Queue.empty() && Apply(g.Queue.front())) g.Queue.pop_front();
}

void Input::Reset() {
  glm::ivec2 pixels = g.Pixels, units = g.WindowUnits;
  g = State{};
  g.Pixels = pixels;
  g.WindowUnits = units;
}

}  // namespace mf
