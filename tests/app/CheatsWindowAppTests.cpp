// The cheats' open button on the screen: drawn with --cheats, never in a player's release run.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/RunProgram.hpp"

using namespace mf::testing;
namespace fs = std::filesystem;

namespace {

const bool kDriverLeaksIgnored = setenv("ASAN_OPTIONS", "detect_leaks=0", 0) == 0;

// Pixels of the panel's blue buttons in the band at the left edge where the open button sits.
int BlueButtonPixels(const std::vector<std::string>& extra, int frames) {
  const fs::path dir = fs::temp_directory_path() / ("mintfall-cheats-window-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string shot = (dir / "shot.png").string();
  // One level file: the game scene from the first frame, without the loading screen's wait.
  std::vector<std::string> args{"--frames",     std::to_string(frames), "--window", "540x960",
                                "--seed",       "1",  "--level",  "assets/levels/Level 1.json",
                                "--screenshot", shot};
  args.insert(args.end(), extra.begin(), extra.end());
  Outcome r = RunProgram({args});
  EXPECT_EQ(r.Status, 0) << r.Err;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  fs::remove_all(dir);
  if (!pixels) return -1;
  int blue = 0;
  for (int y = static_cast<int>(h * 0.42f); y < static_cast<int>(h * 0.42f) + 30 && y < h; ++y)
    for (int x = 0; x < 70 && x < w; ++x) {
      const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
      // The button's face is about (63, 111, 141): blue over green by 30, so a margin of 20
      // keeps one step of blending from deciding the count.
      if (p[2] > p[1] + 20 && p[2] > p[0] + 50) ++blue;
    }
  stbi_image_free(pixels);
  return blue;
}

}  // namespace

TEST(CheatsWindowAppTest, TheOpenButtonShowsOnlyWithTheCheats) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run (make test does)";
  (void)kDriverLeaksIgnored;
  // Two seconds in: the panel's toolkit starts behind the first picture and sizes its windows
  // over its first frames. Half a second in, before the first coins arrive behind the button.
  EXPECT_GT(BlueButtonPixels({"--cheats"}, 120), 200);
#ifdef NDEBUG
  EXPECT_EQ(BlueButtonPixels({}, 30), 0) << "a player's release run draws no cheats button";
#endif
}
