/*
 * Holds images as CPU pixels and turns them into GL textures lazily, on the first GlName call made
 * while GL is available. A generation counter tells whether an uploaded name still belongs to the
 * current context; GlName and the destructor both compare it before they rely on an owned name.
 * Wrapped textures have no pixels and are not owned, so they skip upload and deletion.
 */
#include "engine/ui/Texture2D.hpp"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>

namespace mf {

namespace {
bool g_glAvailable = false;
// Bumped whenever GL goes away, so names made in an older context are never reused.
uint32_t g_glGeneration = 0;
uint64_t g_uploads = 0;
}  // namespace

uint64_t Texture2D::Uploads() { return g_uploads; }

void Texture2D::SetGlAvailable(bool available) {
  // Only the step from available to unavailable counts, so repeating a value leaves the current
  // names valid.
  if (g_glAvailable && !available) ++g_glGeneration;
  g_glAvailable = available;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "unreadable";
    return nullptr;
  }
  // The 4 passed to stbi_load forces four bytes per pixel whatever `channels` reports: a 2x2
  // greyscale file still gives 16 bytes.
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return FromPixels(w, h, std::move(pixels));
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  auto t = std::shared_ptr<Texture2D>(new Texture2D());
  t->_size = {width, height};
  // Pads with zeros or cuts to the exact size, so glTexImage2D cannot read past the end. A
  // negative side counts as 0, which leaves no pixels and so no upload.
  rgba.resize(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4);
  t->_pixels = std::move(rgba);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::FromGlTexture(uint32_t glName, int width, int height) {
  auto t = std::shared_ptr<Texture2D>(new Texture2D());
  t->_size = {width, height};
  t->_glName = glName;
  return t;
}

uint32_t Texture2D::GlName() {
  if (_ownsGl && _generation != g_glGeneration) {  // made in a context that is gone
    _glName = 0;
    _ownsGl = false;
  }
  // The pixels are kept after an upload, so a name dropped above is simply made again in the new
  // context.
  if (_glName || !g_glAvailable || _pixels.empty()) return _glName;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _size.x, _size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
  _glName = name;
  ++g_uploads;
  _ownsGl = true;
  _generation = g_glGeneration;
  return _glName;
}

Texture2D::~Texture2D() {
  // A name from an older context must not be deleted: the same number may belong to another
  // texture in the new one.
  if (_ownsGl && _glName && g_glAvailable && _generation == g_glGeneration) {
    GLuint name = _glName;
    glDeleteTextures(1, &name);
  }
}

}  // namespace mf
