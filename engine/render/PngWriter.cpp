/*
 * Writes RGBA frames to PNG through stb and reverses row order in memory; WritePng keeps the order
 * it is given, so bottom-up pixels need FlipRows first.
 */
#include "engine/render/PngWriter.hpp"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/render/RenderLog.hpp"

namespace mf {

bool PngWriter::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Multiplying as size_t keeps large frames from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    RenderWarning("screenshot " + path + ": no frame to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    RenderWarning("cannot write screenshot " + path);
    return false;
  }
  return true;
}

void PngWriter::FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
  size_t row = static_cast<size_t>(width) * 4;
  // Stopping at half height swaps each pair once and leaves an odd middle row in place; rgba must
  // hold height full rows.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
}

}  // namespace mf
