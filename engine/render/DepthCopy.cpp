/*
 * Copies part of a framebuffer's depth into a texture for shaders, once the framebuffer's format
 * is known to allow it. CanCopyFrom queries the format and caches the answer; Copy passes the
 * cached stencil flag to Ensure, which builds a texture of the same layout, and then blits. If the
 * driver raises an error all the same, Copy marks the framebuffer as refused, which CanCopyFrom
 * checks first. Texture must be read after Copy, as Ensure may replace the texture.
 */
#include "engine/render/DepthCopy.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/render/RenderLog.hpp"

namespace mf {

bool DepthCopy::CanCopyFrom(unsigned framebuffer) {
  if (framebuffer == _refused) return false;
  if (framebuffer == _asked) return _answer;
  _asked = framebuffer;
  _answer = false;
  // The queries below act on the bound framebuffer, and it stays bound on return; a cached answer
  // changes no binding.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  // The window has no attachment points, so GL names its buffers differently.
  const GLenum depth = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
  const GLenum stencil = framebuffer == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (samples != 0 || type == GL_NONE) return false;
  GLint depthBits = 0, stencilBits = 0, component = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
  GLint stencilType = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, stencil, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
  // Asking for the size of an attachment that does not exist is a GL error.
  if (stencilType != GL_NONE)
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, stencil, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
  // A depth blit needs equal formats on both sides, so only the two layouts Ensure can create are
  // accepted.
  _answer = depthBits == 24 && component == GL_UNSIGNED_NORMALIZED && (stencilBits == 0 || stencilBits == 8);
  _askedStencil = stencilBits == 8;
  return _answer;
}

void DepthCopy::Ensure(int width, int height, bool stencil) {
  if (_texture && width == _width && height == _height && stencil == _stencil) return;
  Release();
  // Stored after Release, which zeroes the size.
  _width = width;
  _height = height;
  _stencil = stencil;
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  if (stencil)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                         _texture, 0);
  // Without a colour attachment, a draw or read buffer that names one would make the framebuffer
  // incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

void DepthCopy::Copy(unsigned framebuffer, int width, int height, PixelRect r) {
  r = {std::max(r.X0, 0), std::max(r.Y0, 0), std::min(r.X1, width), std::min(r.Y1, height)};
  // A framebuffer that was never asked about is one of the renderer's own, made with stencil.
  Ensure(width, height, framebuffer == _asked ? _askedStencil : true);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!r.Empty()) {
    // Errors left by earlier calls are drained, or the check after the blit would blame this copy
    // for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    glBlitFramebuffer(r.X0, r.Y0, r.X1, r.Y1, r.X0, r.Y0, r.X1, r.Y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR && _refused != framebuffer) {
      RenderWarning("the depth of framebuffer " + std::to_string(framebuffer) +
                    " cannot be copied; the scene is drawn offscreen for its depth");
      _refused = framebuffer;
      if (_asked == framebuffer) _asked = ~0u;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void DepthCopy::Release() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_texture) glDeleteTextures(1, &_texture);
  _fbo = _texture = 0;
  _width = _height = 0;
}

}  // namespace mf
