/*
 * Runs the game with a real window and judges the pictures, output and exit status it leaves;
 * without DISPLAY the tests skip themselves. Screenshots are decoded with stb_image, and the
 * gallery test converts their colours to CIELAB to measure how different the coins look. The
 * lost-window test destroys the game's window through Xlib, from a callback that works while the
 * game runs. Temporary paths carry the process id, so test processes running side by side do not
 * share files.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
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
  std::string dir = std::filesystem::temp_directory_path() / ("mintfall-app-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string shot = dir + "/s.png";
  // A picture left by an earlier process with the same id must not pass for this run's.
  std::filesystem::remove(shot);

  // A level straight away: the game's own launch starts behind the closing curtain.
  const std::string level = std::string(MINTFALL_SOURCE_DIR) + "/assets/levels/Level 1.json";
  Outcome r = RunProgram({{"--frames", "120", "--level", level, "--screenshot", shot, "--save-dir", dir}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  int w = 0, h = 0, channels = 0;
  // The final 3 makes stb_image deliver three bytes per pixel whatever the file holds; `channels`
  // receives the file's own count.
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::set<int> colours;
  // Samples every 37th pixel and packs its bytes into one number: 1, 2, 3 becomes 0x010203. As 37
  // does not divide the width of 540, the sampled columns shift from row to row.
  for (int i = 0; i < w * h; i += 37) colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
  EXPECT_GT(colours.size(), 20u) << "the picture is more than a cleared screen";
  stbi_image_free(pixels);
  std::filesystem::remove_all(dir);
}

TEST(AppWindowTest, WindowSizeOption) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  std::string shot = std::filesystem::temp_directory_path() / ("mintfall-app-window-size-" + std::to_string(getpid()) + ".png");
  Outcome r = RunProgram({{"--frames", "2", "--window", "360x640", "--screenshot", shot, "--save-dir",
                           std::filesystem::temp_directory_path() / ("mintfall-app-window-size-" + std::to_string(getpid()))}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  int w = 0, h = 0, channels = 0;
  // Reads the dimensions without decoding the pixels, so there is no buffer to free.
  ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &channels));
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  std::filesystem::remove(shot);
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("mintfall-app-window-size-" + std::to_string(getpid())));
}

// [SECTION] A window destroyed by another X client

namespace {
// Just enough of Xlib, looked up at run time so the tests link nothing of X.
struct Xlib {
  using Display = void;
  using XWindow = unsigned long;
  // Null when the library is not installed. The constructor then leaves the function pointers
  // null, Ok is false and the test is skipped.
  void* Lib = dlopen("libX11.so.6", RTLD_NOW);
  Display* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(Display*) = nullptr;
  int (*QueryTree)(Display*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*) = nullptr;
  int (*FetchName)(Display*, XWindow, char**) = nullptr;
  int (*Free)(void*) = nullptr;
  int (*DestroyWindow)(Display*, XWindow) = nullptr;
  int (*Sync)(Display*, int) = nullptr;
  XWindow (*DefaultRootWindow)(Display*) = nullptr;
  Xlib() {
    if (!Lib) return;
    // dlsym returns an untyped pointer, so each result is cast to the type of the member it fills;
    // a symbol that is not found gives null.
    OpenDisplay = reinterpret_cast<decltype(OpenDisplay)>(dlsym(Lib, "XOpenDisplay"));
    CloseDisplay = reinterpret_cast<decltype(CloseDisplay)>(dlsym(Lib, "XCloseDisplay"));
    QueryTree = reinterpret_cast<decltype(QueryTree)>(dlsym(Lib, "XQueryTree"));
    FetchName = reinterpret_cast<decltype(FetchName)>(dlsym(Lib, "XFetchName"));
    Free = reinterpret_cast<decltype(Free)>(dlsym(Lib, "XFree"));
    DestroyWindow = reinterpret_cast<decltype(DestroyWindow)>(dlsym(Lib, "XDestroyWindow"));
    Sync = reinterpret_cast<decltype(Sync)>(dlsym(Lib, "XSync"));
    DefaultRootWindow = reinterpret_cast<decltype(DefaultRootWindow)>(dlsym(Lib, "XDefaultRootWindow"));
  }
  bool Ok() const { return OpenDisplay && QueryTree && FetchName && DestroyWindow && Sync && DefaultRootWindow; }

  // The first top-level window called `name`, or 0.
  XWindow Find(Display* d, const std::string& name) {
    XWindow root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    // Lists only the direct children of the root window. The game's window is among them as long
    // as no window manager has put it inside a frame, as is the case on a bare virtual display.
    if (!QueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      // Windows without a name are passed over. Xlib allocates the title, so it is compared first
      // and freed after, match or not.
      if (FetchName(d, children[i], &title) && title) {
        if (name == title) found = children[i];
        Free(title);
      }
    }
    // The child array belongs to the caller too; `found` is a plain id and stays usable after the
    // array is freed.
    if (children) Free(children);
    return found;
  }
};
}  // namespace

TEST(AppWindowTest, WindowDestroyedFromOutsideEndsLikeAClose) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  Xlib x;
  if (!x.Ok()) GTEST_SKIP() << "no libX11 to destroy the window with";
  std::string dir = std::filesystem::temp_directory_path() / ("mintfall-window-lost-" + std::to_string(getpid()));
  // Starts from an empty folder, so the store checked at the end is the one this run wrote.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  // Set by the callback through its reference capture and read once RunProgram has returned.
  bool destroyed = false;
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // no line about a missing sound card
  RunSpec spec{{"--frames", "100000", "--save-dir", dir}};
  spec.During = [&](pid_t pid) {
    Xlib::Display* d = x.OpenDisplay(nullptr);
    if (!d) return;
    // Up to 200 tries with 50 ms between them wait about 10 seconds for the window; the flag ends
    // the loop after the first one destroyed.
    for (int tries = 0; tries < 200 && !destroyed; ++tries) {
      if (Xlib::XWindow w = x.Find(d, "Mintfall")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let it draw a few frames
        x.DestroyWindow(d, w);
        // DestroyWindow only queues the request; Sync sends it and waits until the server has
        // handled it.
        x.Sync(d, 0);
        destroyed = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    x.CloseDisplay(d);
    // Without a window to destroy, SIGTERM cuts short a run of 100000 frames, and the assertion
    // below reports the cause.
    if (!destroyed) kill(pid, SIGTERM);
  };
  Outcome r = RunProgram(spec);
  ASSERT_TRUE(destroyed) << "the game's window never appeared";
  EXPECT_EQ(r.Status, 0) << r.Err;
  // One line about the window; the log's notes on what the scene leaves unconnected aside.
  std::vector<std::string> lines;
  for (const std::string& line : r.ErrLines())
    if (line.find(": info: ") == std::string::npos) lines.push_back(line);
  EXPECT_LE(lines.size(), 1u) << r.Err;

  // The store it leaves is whole: the next run opens it without a warning.
  Outcome again = RunProgram({{"--headless", "--frames", "2", "--save-dir", dir}});
  EXPECT_EQ(again.Status, 0);
  EXPECT_EQ(again.Err.find("warning"), std::string::npos) << again.Err;
  std::filesystem::remove_all(dir);
}

// [SECTION] The review sheet of coins and obstacles

namespace {
// A colour as lightness L, from 0 to 100, and two colour axes that are near 0 for greys, so that
// plain distance roughly follows how different two colours look.
struct Lab {
  double L, A, B;
};

// CIELAB under D65 from 8-bit sRGB.
Lab ToLab(const unsigned char* rgb) {
  // Undoes the sRGB curve, since the matrix below needs linear light: byte 128 is 0.502 encoded
  // but only about 0.216 linear.
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const double r = linear(rgb[0] / 255.0), g = linear(rgb[1] / 255.0), b = linear(rgb[2] / 255.0);
  // Dividing by the white point brings white to about 1 in x, y and z, which gives L near 100 and
  // A and B near 0.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // The straight branch replaces the cube root near black, where that grows too steep; both give
  // about 0.2069 at the threshold.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Straight-line distance: colours 3 apart in L and 4 apart in A are 5 apart.
double DeltaE(const Lab& a, const Lab& b) { return std::hypot(a.L - b.L, a.A - b.A, a.B - b.B); }
}  // namespace

TEST(AppWindowTest, GallerySheetTellsEveryCoinKindApart) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  std::string dir = std::filesystem::temp_directory_path() / ("mintfall-gallery-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string sheet = dir + "/g.png";
  std::filesystem::remove(sheet);
  Outcome r = RunProgram({{"--gallery", sheet, "--save-dir", dir}});
  ASSERT_EQ(r.Status, 0) << r.Err;

  // The mergeable kinds fill the first cells, in evolution order.
  std::vector<std::pair<int, std::string>> chain;
  for (const auto& file : std::filesystem::directory_iterator(std::string(MINTFALL_SOURCE_DIR) + "/assets/coins")) {
    nlohmann::json coin = nlohmann::json::parse(ReadAll(file.path()));
    if (coin.value("Type", "") == "Mergeable") chain.push_back({coin.value("Denomination", 0), file.path().stem()});
  }
  // Directory order is unspecified, so the pairs are sorted by denomination, then by name, to
  // match the order of the cells.
  std::sort(chain.begin(), chain.end());
  // With fewer than two kinds the pair comparison at the end would check nothing and pass.
  ASSERT_GE(chain.size(), 2u);

  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(sheet.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  constexpr int cell = 180, perRow = 3;
  EXPECT_EQ(w, cell * perRow);
  EXPECT_EQ(h % cell, 0);
  // Points into `pixels`, so it may be used only until the image is freed; `faces` keeps converted
  // copies for the comparison after that.
  auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 3; };
  // Takes a pixel near the sheet's corner as the background, which relies on the first coin
  // staying clear of it.
  const Lab background = ToLab(at(2, 2));

  std::vector<Lab> faces;
  for (size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(chain[i].second);
    // Cells run left to right, then down: i = 4 is column 1, row 1, with its centre at (270, 270).
    const int cx = static_cast<int>(i % perRow) * cell + cell / 2, cy = static_cast<int>(i / perRow) * cell + cell / 2;
    // The coin's width: the outermost columns that differ from the background, above the
    // name under it.
    int left = cx, right = cx;
    // With 180-pixel cells this covers the rows from 72 above the centre to 59 below it. A
    // difference of 8 or less counts as background.
    for (int y = cy - cell * 2 / 5; y < cy + cell / 3; ++y)
      for (int x = cx - cell / 2; x < cx + cell / 2; ++x)
        if (DeltaE(ToLab(at(x, y)), background) > 8) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    // Both edge columns belong to the coin, hence the + 1: a width of 126 gives 0.7, and 108 to
    // 144 pixels pass. An empty cell leaves both edges at the centre and fails.
    const double fill = static_cast<double>(right - left + 1) / cell;
    EXPECT_GE(fill, 0.6);
    EXPECT_LE(fill, 0.8);

    // The median colour of the ring at 50-60 % of the radius, above and below the number.
    const double radius = (right - left + 1) / 2.0;
    std::array<std::vector<int>, 3> ring;
    for (int y = cy - cell / 2; y < cy + cell / 2; ++y)
      for (int x = cx - cell / 2; x < cx + cell / 2; ++x) {
        const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
        // For a radius of 63 this keeps distances from 31.5 to 37.8 pixels. The last condition
        // keeps directions within about 37 degrees of vertical: at distance 35 a dy of 30 stays
        // and one of 20 is dropped.
        if (d < 0.5 * radius || d > 0.6 * radius || std::abs(dy) < 0.8 * d) continue;
        for (int c = 0; c < 3; ++c) ring[c].push_back(at(x, y)[c]);
      }
    // Guards the median against an empty or tiny sample; the three channels grow together, so
    // checking one is enough.
    ASSERT_GT(ring[0].size(), 20u);
    unsigned char median[3];
    for (int c = 0; c < 3; ++c) {
      // Puts the middle value in its sorted place without a full sort. A median is hardly moved by
      // a few stray pixels, as an average would be.
      std::nth_element(ring[c].begin(), ring[c].begin() + ring[c].size() / 2, ring[c].end());
      median[c] = static_cast<unsigned char>(ring[c][ring[c].size() / 2]);
    }
    faces.push_back(ToLab(median));
  }
  stbi_image_free(pixels);

  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j) {
      const double apart = DeltaE(faces[i], faces[j]);
      // Kinds 0 and 1 must be at least 25 apart, kinds 0 and 2 only 12.
      const double needed = j == i + 1 ? 25.0 : 12.0;  // neighbours in the chain meet on the field
      EXPECT_GE(apart, needed) << chain[i].second << " and " << chain[j].second;
    }
  std::filesystem::remove_all(dir);
}
