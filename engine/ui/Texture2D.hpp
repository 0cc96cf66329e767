#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace mf {

// An RGBA image for UI sprites. Pixels stay on the CPU until the UI renderer first draws
// the texture (so headless runs never touch GL); a texture made by the render layer can
// be wrapped as it is.
class Texture2D {
public:
  // Null, with `error` set, when the file is missing or not an image.
  static std::shared_ptr<Texture2D> Load(const std::string& path, std::string& error);
  // `rgba` holds width * height * 4 bytes, top row first.
  static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  // Wraps a GL texture owned by someone else; it is never deleted here.
  static std::shared_ptr<Texture2D> FromGlTexture(uint32_t glName, int width, int height);

  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  glm::ivec2 Size() const { return _size; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  // GL only (the UI renderer): uploads on first use and returns the texture name.
  uint32_t GlName();

  // The renderer says whether a GL context is current; textures never call GL otherwise.
  static void SetGlAvailable(bool available);
  // How many textures were uploaded so far: the interface's picture changes with each.
  static uint64_t Uploads();

private:
  Texture2D() = default;
  glm::ivec2 _size{0};
  std::vector<uint8_t> _pixels;
  uint32_t _glName = 0;
  bool _ownsGl = false;
  uint32_t _generation = 0;  // GL context generation of _glName
};

}  // namespace mf
