#pragma once
#include <string>

namespace mf {

// Writes the current GL back buffer (the frame about to be shown) as an RGB PNG.
class Screenshot {
public:
  // False with `error` set when reading or writing fails. Rows are flipped: GL reads
  // bottom-up, PNG is top-down.
  static bool WritePng(const std::string& path, int width, int height, std::string& error);
};

}  // namespace mf
