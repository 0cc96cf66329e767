#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DamageRegion.hpp"

namespace mf {

// Keeps the composed frame (world, interface, overlays) in a colour target of its own, so
// a frame redraws only the rectangles that changed since the picture in it, then presents
// it: the target is copied into the window, which is then swapped. A window's back buffer
// cannot be trusted to hold the last frame after a swap, so the copy is made every frame.
//
// Layers, bottom first: the world (which keeps its own scene buffer and resolves it into
// the target) and the interface. Each layer reports the damage it found and, when the
// frame is composed, draws itself over the damaged rectangles, each one cleared and
// redrawn whole. A layer that comes or goes, a new screen size and the full-redraw switch
// damage the whole screen.
//
// Self-check: every N composed frames the whole frame is drawn again from nothing into a
// second target and compared with the damaged one; the first difference is reported.
// Needs the GL context current from BeginFrame to Compose.
class FrameCompositor {
public:
  enum class Layer { World, Interface };
  static constexpr int LayerCount = 2;
  // Draws the layer into framebuffer `target` over `rects`. `fresh`: draw everything from
  // nothing (the self-check), not from what the layer kept.
  using DrawFn = std::function<void(unsigned target, const std::vector<PixelRect>& rects, bool fresh)>;

  FrameCompositor() = default;
  ~FrameCompositor();
  FrameCompositor(const FrameCompositor&) = delete;
  FrameCompositor& operator=(const FrameCompositor&) = delete;

  // The compositor of the running game, or null (tests, tools, headless runs).
  static FrameCompositor* Current();
  static void SetCurrent(FrameCompositor* compositor);

  // Starts a frame of width x height pixels.
  void BeginFrame(int width, int height);
  bool InFrame() const { return _inFrame; }
  // Where layers add what they found changed.
  DamageRegion& Damage() { return _damage; }
  // This frame's drawing of a layer (a layer not set this frame is not there).
  void SetLayer(Layer layer, DrawFn draw);
  // Merges the damage, draws the layers over it into the target and copies the target into
  // the window's back buffer, left bound for reading (screenshots) and drawing.
  void Compose();

  // Every frame redrawn whole (--full-redraw).
  void SetFullRedraw(bool on) { _fullRedraw = on; }
  bool FullRedraw() const { return _fullRedraw; }
  // Compare every `everyFrames` frames with a full redraw (0: off).
  void SetSelfCheck(int everyFrames) { _checkEvery = everyFrames; }
  struct CheckReport {
    int64_t Compared = 0;
    int64_t Mismatched = 0;
    int64_t Partial = 0;      // compared frames that redrew less than the whole screen
    int64_t FirstFrame = -1;  // composed frame count of the first mismatch
    PixelRect FirstRect;      // bounding box of its differing pixels (bottom-left origin)
    int FirstMaxDifference = 0;
    int64_t DifferingPixels = 0;  // over every compared frame
    int WorstDifference = 0;      // the largest difference of a channel, of 255
  };
  const CheckReport& Check() const { return _check; }
  // One line for the log, "" when the self-check is off.
  std::string CheckSummary() const;

  // Of the last composed frame: rectangles drawn and their share of the screen.
  const std::vector<PixelRect>& LastRects() const { return _lastRects; }
  double LastShare() const { return _lastShare; }
  int64_t Frames() const { return _frames; }
  unsigned Target() const { return _fbo; }

  void Release();

private:
  void Ensure(int width, int height);
  void RunSelfCheck();
  bool EnsureCheckTarget();

  DamageRegion _damage;
  DrawFn _layers[LayerCount];
  bool _present[LayerCount] = {false, false};
  bool _presentBefore[LayerCount] = {false, false};
  unsigned _fbo = 0, _color = 0;
  unsigned _checkFbo = 0, _checkColor = 0;
  int _width = 0, _height = 0;
  bool _inFrame = false, _fullRedraw = false, _valid = false;
  int _checkEvery = 0;
  int64_t _frames = 0;
  CheckReport _check;
  std::vector<PixelRect> _lastRects;
  double _lastShare = 0;
  std::vector<unsigned char> _pixelsA, _pixelsB;
};

}  // namespace mf
