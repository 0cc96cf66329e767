/*
 * Reads the back buffer, reorders its rows and hands them to stb's PNG writer; it needs a current
 * GL context and must run before the swap, which leaves the back buffer undefined.
 */
#include "engine/platform/Screenshot.hpp"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace mf {

bool Screenshot::WritePng(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = fmt::format("nothing to capture ({}x{})", width, height);
    return false;
  }
  size_t row = static_cast<size_t>(width) * 3;
  std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
  while (glGetError() != GL_NO_ERROR) {
  }  // earlier errors are not ours to report
  // At GL's default alignment of 4, a 541-pixel row of 1623 bytes would take 1624, and the rows
  // would run past the end of `pixels`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = fmt::format("reading the frame failed (GL error 0x{:x})", e);
    return false;
  }
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
  // Cleared so that a nonzero value after a failure comes from this write; at 0 the message gives
  // no reason.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
    error = fmt::format("cannot write '{}'{}", path, errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace mf
