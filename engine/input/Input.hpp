#pragma once
#include <cstdint>
#include <glm/glm.hpp>

union SDL_Event;

namespace mf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse, which acts as one touch while its left button is held).
struct Touch {
  int64_t FingerId = 0;
  TouchPhase Phase = TouchPhase::Began;
  glm::vec2 Position{0.f};       // pixels, origin top-left
  glm::vec2 DeltaPosition{0.f};  // movement since the last frame
  bool Primary = false;          // the touch that drives the pointer queries
};

// Pointer and touch state of the current frame. The main loop feeds SDL events in and calls
// NewFrame once per frame; events and injected presses are applied there, so a press is
// always seen for one whole frame before its release (a tap within one frame is split over
// two frames).
//
// The primary pointer is the mouse's left button, or the first finger that goes down while
// nothing is held. A press the UI consumes (ConsumePointer, called from its PreUpdate hook)
// is hidden from the world-facing queries until it is released; the Raw* queries and the
// touch list still show it.
class Input {
public:
  static constexpr int64_t MouseId = -1;     // the mouse as a touch
  static constexpr int64_t InjectedId = -2;  // InjectPress and the default of Inject*

  // [SECTION] World-facing queries (false once the UI consumed the press)
  static bool GetPointerDown();  // the primary pointer went down this frame
  static bool GetPointerUp();    // it went up this frame
  static bool GetPointer();      // it is held
  // Last known primary pointer position (also the hovering mouse), pixels, top-left origin.
  static glm::vec2 PointerPosition();

  // [SECTION] Raw state (the UI's view)
  static bool RawPointerDown();
  static bool RawPointerUp();
  static bool RawPointer();
  static bool PointerConsumed();
  // Hides the current press from the world-facing queries until it ends.
  static void ConsumePointer();

  static int TouchCount();
  // Touches in the order they began; index in [0, TouchCount()).
  static const Touch& GetTouch(int index);

  // [SECTION] Screen
  // Pixel size of the drawable (the virtual screen when headless) and the window size in
  // SDL's units, which mouse coordinates use.
  static void SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
  static glm::ivec2 ScreenSize();
  // Screen pixels to the 1080x1920 reference canvas: uniform scale that fits the reference
  // inside the screen, origin top-left.
  static glm::vec2 ToReference(glm::vec2 screenPixels);
  static float ReferenceScale();  // screen pixels per reference unit

  // [SECTION] Feeding
  // Queues a mouse or finger event for the next NewFrame (synthetic mouse-from-touch
  // events are ignored, so a finger is never seen twice).
  static void HandleEvent(const SDL_Event& event);
  // Presses for tests and the autoplay bot, applied at the next NewFrame: down in that
  // frame, up in the one after.
  static void InjectPress(float x, float y);
  static void InjectDown(float x, float y, int64_t id = InjectedId);
  static void InjectMove(float x, float y, int64_t id = InjectedId);
  static void InjectUp(float x, float y, int64_t id = InjectedId);
  static void InjectCancel(int64_t id = InjectedId);

  // Main loop: ends the last frame's touches and applies the queued events.
  static void NewFrame();
  // Forgets every touch and queued event (tests, new runs).
  static void Reset();
};

}  // namespace mf
