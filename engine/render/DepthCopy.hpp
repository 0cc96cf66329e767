#pragma once
#include "engine/render/PixelRect.hpp"

namespace mf {

// The camera's depth texture: a copy of the depth buffer as the opaque pass left it, for the
// shaders that read it (soft particles). It is copied only over the pixels those shaders
// cover, and straight from the window when the window's depth buffer has a format it can
// take, so the scene need not be drawn offscreen for it. Needs the GL context current.
class DepthCopy {
public:
  DepthCopy() = default;
  DepthCopy(const DepthCopy&) = delete;
  DepthCopy& operator=(const DepthCopy&) = delete;

  // Whether the depth of `framebuffer` (0: the window) can be copied into the texture: it
  // has one, single-sampled, 24 bits with or without 8 of stencil. Asked once per framebuffer.
  bool CanCopyFrom(unsigned framebuffer);
  // Copies `rect` of the depth of `framebuffer` (width x height pixels) into the texture,
  // which keeps that size; `framebuffer` is bound again afterwards. A copy the driver
  // refuses is reported once and that framebuffer is not offered again.
  void Copy(unsigned framebuffer, int width, int height, PixelRect rect);
  unsigned Texture() const { return _texture; }
  void Release();

private:
  void Ensure(int width, int height, bool stencil);

  unsigned _texture = 0, _fbo = 0;
  int _width = 0, _height = 0;
  bool _stencil = true;
  // The last framebuffer asked about and the answer, and one the driver refused.
  unsigned _asked = ~0u, _refused = ~0u;
  bool _answer = false, _askedStencil = true;
};

}  // namespace mf
