#pragma once
#include <cstdint>
#include <cstring>

namespace mf {

// A fast 64-bit hash for the signatures of what a frame draws: equal bytes give equal
// values; a difference anywhere changes it with overwhelming odds. Not for security.
class DrawHash {
public:
  explicit DrawHash(uint64_t seed = 0x9E3779B97F4A7C15ull) : _h(seed) {}
  DrawHash& Add(uint64_t v) {
    _h = Mix(_h ^ (v + 0x9E3779B97F4A7C15ull + (_h << 6) + (_h >> 2)));
    return *this;
  }
  DrawHash& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t a = _h, b = size * 0xC2B2AE3D27D4EB4Full;
    while (size >= 16) {
      uint64_t x, y;
      std::memcpy(&x, p, 8);
      std::memcpy(&y, p + 8, 8);
      a = (a ^ x) * 0x87C37B91114253D5ull;
      b = (b ^ y) * 0x4CF5AD432745937Full;
      a = (a << 31) | (a >> 33);
      b = (b << 29) | (b >> 35);
      p += 16;
      size -= 16;
    }
    if (size >= 8) {
      uint64_t x;
      std::memcpy(&x, p, 8);
      a = Mix(a ^ x);
      p += 8;
      size -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size < 8 ? size : 7);
    _h = Mix(a ^ Mix(b ^ tail ^ size));
    return *this;
  }
  template <class T>
  DrawHash& Value(const T& v) {
    return Bytes(&v, sizeof(T));
  }
  uint64_t Get() const { return _h; }

  static uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
  }

private:
  uint64_t _h;
};

}  // namespace mf
