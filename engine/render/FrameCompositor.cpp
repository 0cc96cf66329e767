/*
 * Holds the last picture in an offscreen framebuffer and repaints only its damaged rectangles
 * before copying it to the window. A frame runs BeginFrame, which sizes the target and forgets the
 * layers, then SetLayer and damage reports, then Compose. Compose widens the damage to the whole
 * screen when the kept picture cannot be reused, calls the layer callbacks bottom first, may
 * compare the result with a full redraw, and blits.
 */
#include "engine/render/FrameCompositor.hpp"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace mf {

namespace {
FrameCompositor* g_current = nullptr;

void MakeColorTarget(unsigned& fbo, unsigned& color, int width, int height) {
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
}

// The ids go back to 0 because Ensure and EnsureCheckTarget take 0 to mean that the target has yet
// to be made.
void FreeColorTarget(unsigned& fbo, unsigned& color) {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteRenderbuffers(1, &color);
  fbo = color = 0;
}

void ClearBlack(unsigned fbo, const std::vector<PixelRect>& rects) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  for (const PixelRect& r : rects) {
    // X1 and Y1 are exclusive, so plain differences give the size; glClear respects the scissor
    // box but not the viewport.
    glScissor(r.X0, r.Y0, r.X1 - r.X0, r.Y1 - r.Y0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

void ReadColor(unsigned fbo, int width, int height, std::vector<unsigned char>& out) {
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}
}  // namespace

FrameCompositor* FrameCompositor::Current() { return g_current; }
void FrameCompositor::SetCurrent(FrameCompositor* compositor) { g_current = compositor; }

// Only the global pointer is cleared; the GL objects are freed by Release, which needs the context
// current.
FrameCompositor::~FrameCompositor() {
  if (g_current == this) g_current = nullptr;
}

void FrameCompositor::Release() {
  FreeColorTarget(_fbo, _color);
  FreeColorTarget(_checkFbo, _checkColor);
  _width = _height = 0;
  _valid = false;
  _inFrame = false;
}

void FrameCompositor::Ensure(int width, int height) {
  if (_fbo && width == _width && height == _height) return;
  FreeColorTarget(_fbo, _color);
  // The check target has to match the size too; it is made again at the next self-check.
  FreeColorTarget(_checkFbo, _checkColor);
  MakeColorTarget(_fbo, _color, width, height);
  _width = width;
  _height = height;
  _valid = false;  // nothing in it yet
}

void FrameCompositor::BeginFrame(int width, int height) {
  // A window can report a size of 0, and a framebuffer attachment of zero size is never complete.
  width = std::max(width, 1);
  height = std::max(height, 1);
  Ensure(width, height);
  _damage.Reset(width, height);
  for (int i = 0; i < LayerCount; ++i) {
    _layers[i] = nullptr;
    _present[i] = false;
  }
  _inFrame = true;
}

void FrameCompositor::SetLayer(Layer layer, DrawFn draw) {
  const int i = static_cast<int>(layer);
  _layers[i] = std::move(draw);
  // An empty function counts as no layer. Call this after BeginFrame, which clears the entries.
  _present[i] = static_cast<bool>(_layers[i]);
}

void FrameCompositor::Compose() {
  if (!_inFrame) return;
  _inFrame = false;
  ++_frames;
  // A layer that vanished leaves its old pixels in the target and a new one has none there, so
  // either change repaints everything.
  for (int i = 0; i < LayerCount; ++i)
    if (_present[i] != _presentBefore[i]) _damage.AddAll();
  if (!_valid || _fullRedraw) _damage.AddAll();
  const std::vector<PixelRect>& rects = _damage.Rects();
  _lastRects = rects;
  _lastShare = static_cast<double>(_damage.Area()) / static_cast<double>(_damage.Screen().Area());
  // Without damage nothing is drawn: the target still holds the right picture and the copy below
  // presents it.
  if (!rects.empty()) {
    if (_layers[0])
      _layers[0](_fbo, rects, false);
    else
      ClearBlack(_fbo, rects);
    if (_layers[1]) _layers[1](_fbo, rects, false);
  }
  for (int i = 0; i < LayerCount; ++i) _presentBefore[i] = _present[i];
  _valid = true;
  if (_checkEvery > 0 && _frames % _checkEvery == 0) RunSelfCheck();

  // Present: the whole picture into the window's back buffer, which is swapped next.
  glDisable(GL_SCISSOR_TEST);
  // A scissor box left on would clip the blit, as it does clears.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _width, _height);
}

bool FrameCompositor::EnsureCheckTarget() {
  if (!_checkFbo) MakeColorTarget(_checkFbo, _checkColor, _width, _height);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameCompositor::RunSelfCheck() {
  if (!EnsureCheckTarget()) return;
  const std::vector<PixelRect> all{_damage.Screen()};
  if (_layers[0])
    _layers[0](_checkFbo, all, true);
  else
    ClearBlack(_checkFbo, all);
  if (_layers[1]) _layers[1](_checkFbo, all, true);
  ReadColor(_fbo, _width, _height, _pixelsA);
  ReadColor(_checkFbo, _width, _height, _pixelsB);
  ++_check.Compared;
  if (_lastShare < 1.0) ++_check.Partial;
  PixelRect box;
  int most = 0;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
      int d = 0;
      // Alpha is left out. The bytes promote to int, so 10 - 12 gives -2 and counts as 2.
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(_pixelsA[at + c] - _pixelsB[at + c]));
      if (d == 0) continue;
      most = std::max(most, d);
      ++_check.DifferingPixels;
      // Half-open like the other rectangles: pixel 10,5 adds 10,5 to 11,6.
      box = box.Union({x, y, x + 1, y + 1});
    }
  if (box.Empty()) return;
  _check.WorstDifference = std::max(_check.WorstDifference, most);
  // Only the first mismatch fills the First fields; later ones just add to the totals.
  if (++_check.Mismatched == 1) {
    _check.FirstFrame = _frames;
    _check.FirstRect = box;
    _check.FirstMaxDifference = most;
  }
}

std::string FrameCompositor::CheckSummary() const {
  if (_checkEvery <= 0) return "";
  std::string line = fmt::format(
      "damage check: {} frames compared with a full redraw ({} of them redrawn in part), {} differed, in {} pixels, "
      "by at most {}/255",
      _check.Compared, _check.Partial, _check.Mismatched, _check.DifferingPixels, _check.WorstDifference);
  if (_check.Mismatched > 0)
    line += fmt::format("; first at frame {}, pixels {},{} to {},{} (bottom-left origin), by {}/255",
                        _check.FirstFrame, _check.FirstRect.X0, _check.FirstRect.Y0, _check.FirstRect.X1,
                        _check.FirstRect.Y1, _check.FirstMaxDifference);
  return line;
}

}  // namespace mf
