#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

// PNG files of frames read back from GL (the main loop has its own for --screenshot).
class PngWriter {
public:
  // RGBA pixels, top row first. False, with one warning line naming the path, on failure.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
  // GL reads rows bottom-up: flip them in place.
  static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace mf
