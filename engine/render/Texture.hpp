#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mf {

enum class TextureFormat { Rgba8, R8 };
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

// Pixels in memory, top row first. The renderer uploads them at the first draw that uses
// the texture and again after MarkChanged().
class Texture {
public:
  Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);

  int Width() const { return _width; }
  int Height() const { return _height; }
  TextureFormat Format() const { return _format; }
  int BytesPerPixel() const { return _format == TextureFormat::Rgba8 ? 4 : 1; }
  std::vector<uint8_t>& Pixels() { return _pixels; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  void SetPixel(int x, int y, uint32_t rgba);  // 0xRRGGBBAA; R8 keeps the red byte

  TextureFilter Filter = TextureFilter::Linear;
  TextureWrap Wrap = TextureWrap::Clamp;
  bool Mipmaps = true;

  void MarkChanged() { ++_version; }
  uint64_t Id() const { return _id; }
  uint64_t Version() const { return _version; }

  // A PNG or JPEG file. A file that cannot be read gives one warning line and a magenta
  // and white checker, so the fault shows on screen.
  static std::shared_ptr<Texture> Load(const std::string& path);
  static std::shared_ptr<Texture> White();
  static std::shared_ptr<Texture> Checker(uint32_t a = 0xFF00FFFF, uint32_t b = 0xFFFFFFFF);
  // A soft round spot for particles: white, alpha falling off to the edge.
  static std::shared_ptr<Texture> SoftCircle(int size = 64);

private:
  int _width;
  int _height;
  TextureFormat _format;
  std::vector<uint8_t> _pixels;
  uint64_t _id;
  uint64_t _version = 1;
};

}  // namespace mf
