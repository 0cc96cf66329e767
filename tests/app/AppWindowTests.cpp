#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/app/RunProgram.hpp"

using namespace mf::testing;

namespace {
// Sanitizer builds: the GL driver leaks at exit, outside our code, and would fail the run.
const bool kDriverLeaksIgnored = setenv("ASAN_OPTIONS", "detect_leaks=0", 0) == 0;
}  // namespace

TEST(AppWindowTest, ScreenshotOfALevel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run (make test does)";
  std::string dir = std::filesystem::temp_directory_path() / "mintfall-app-window";
  std::filesystem::create_directories(dir);
  std::string shot = dir + "/s.png";
  std::filesystem::remove(shot);

  // A level straight away: the game's own launch starts behind the closing curtain.
  const std::string level = std::string(MINTFALL_SOURCE_DIR) + "/assets/levels/Level 1.json";
  Outcome r = RunProgram({{"--frames", "120", "--level", level, "--screenshot", shot, "--save-dir", dir}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::set<int> colours;
  for (int i = 0; i < w * h; i += 37) colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
  EXPECT_GT(colours.size(), 20u) << "the picture is more than a cleared screen";
  stbi_image_free(pixels);
  std::filesystem::remove_all(dir);
}

TEST(AppWindowTest, WindowSizeOption) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  std::string shot = std::filesystem::temp_directory_path() / "mintfall-app-window-size.png";
  Outcome r = RunProgram({{"--frames", "2", "--window", "360x640", "--screenshot", shot, "--save-dir",
                           std::filesystem::temp_directory_path() / "mintfall-app-window-size"}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  int w = 0, h = 0, channels = 0;
  ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &channels));
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  std::filesystem::remove(shot);
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "mintfall-app-window-size");
}
