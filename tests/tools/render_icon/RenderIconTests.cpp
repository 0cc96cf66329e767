// The icon tool draws through a real GL context (run under Xvfb), as `make icons` does.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(RenderIcon, DrawsTheCoinsOnATransparentSquare) {
  // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/mintfall-icon-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command =
      std::string("'") + RENDER_ICON_BIN + "' '" + dir.string() + "' icon.png 64 128 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  for (int size : {64, 128}) {
    SCOPED_TRACE(size);
    int w = 0, h = 0, channels = 0;
    const std::string file = (dir / std::to_string(size) / "icon.png").string();
    // The last argument forces four bytes a pixel in memory, while channels still reports what the
    // file holds; that is why the alpha check below means something.
    unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr) << file;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    EXPECT_EQ(channels, 4) << "the PNG keeps its alpha";
    // Rows are packed without padding: at a width of 64, pixel (1, 2) starts at byte (2 * 64 + 1)
    // * 4 = 516.
    auto at = [&](int x, int y) { return rgba + (static_cast<size_t>(y) * w + x) * 4; };
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_EQ(at(x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(at(w / 2, h / 2)[3], 255) << "the coins fill the middle";
    int opaque = 0, soft = 0, magenta = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = at(x, y);
        opaque += p[3] == 255;
        soft += p[3] > 0 && p[3] < 255;
        magenta += p[3] > 0 && p[0] > 240 && p[1] < 16 && p[2] > 240;  // a shader that failed to build
      }
    // For the 64 pixel icon this asks for more than 1365 opaque pixels out of 4096.
    EXPECT_GT(opaque, w * h / 3);
    EXPECT_GT(soft, w / 2) << "smoothed edges";
    EXPECT_EQ(magenta, 0);
    stbi_image_free(rgba);
  }
  fs::remove_all(dir);
}
