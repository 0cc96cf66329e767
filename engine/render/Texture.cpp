/*
 * Holds pixel data in memory and builds the stock textures: a shared white one, a checker and a
 * soft circle. Load copies a decoded file into a new texture and falls back to the checker when
 * decoding fails. Writing pixels does not raise the version, so a caller that edits a texture
 * already drawn must call MarkChanged().
 */
#include "engine/render/Texture.hpp"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/RenderLog.hpp"

namespace mf {

namespace {
// Atomic, so textures made on different threads still get distinct ids.
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel; all bytes start at zero.
Texture::Texture(int width, int height, TextureFormat format)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format), _id(NextTextureId()) {
  _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerPixel()), 0);
}

void Texture::SetPixel(int x, int y, uint32_t rgba) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
             static_cast<size_t>(BytesPerPixel());
  if (_format == TextureFormat::R8) {
    _pixels[i] = static_cast<uint8_t>(rgba >> 24);
    return;
  }
  // Written byte by byte, so memory order is R, G, B, A whatever the machine's byte order.
  _pixels[i] = static_cast<uint8_t>(rgba >> 24);
  _pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
  _pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
  _pixels[i + 3] = static_cast<uint8_t>(rgba);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels whatever the file holds, which matches the default
  // Rgba8 format and the copy size below.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    RenderWarning("cannot read texture " + path + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                  "); drawing a checker instead");
    return Checker();
  }
  auto tex = std::make_shared<Texture>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, tex->Pixels().begin());
  stbi_image_free(data);
  return tex;
}

std::shared_ptr<Texture> Texture::White() {
  // One instance for all callers: a change made through one pointer shows for everyone.
  static std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(4, 4);
    std::fill(t->Pixels().begin(), t->Pixels().end(), 255);
    t->Mipmaps = false;
    return t;
  }();
  return white;
}

std::shared_ptr<Texture> Texture::Checker(uint32_t a, uint32_t b) {
  auto t = std::make_shared<Texture>(8, 8);
  // Halving the coordinates makes squares of 2 by 2 pixels: (0, 0) gets a, (2, 0) gets b, (2, 2)
  // gets a again.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel(x, y, ((x / 2 + y / 2) % 2) ? b : a);
  t->Filter = TextureFilter::Nearest;
  t->Wrap = TextureWrap::Repeat;
  t->Mipmaps = false;
  return t;
}

std::shared_ptr<Texture> Texture::SoftCircle(int size) {
  auto t = std::make_shared<Texture>(size, size);
  // The centre falls between pixels for an even size: 31.5 for 64.
  float c = (static_cast<float>(size) - 1.f) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
      float a = std::clamp(1.f - d, 0.f, 1.f);
      // Smoothstep, flat at both ends so neither the centre nor the rim shows a crease: 0.25
      // becomes about 0.16, 0.5 stays 0.5.
      a = a * a * (3.f - 2.f * a);
      t->SetPixel(x, y, 0xFFFFFF00u | static_cast<uint32_t>(std::lround(a * 255.f)));
    }
  return t;
}

}  // namespace mf
