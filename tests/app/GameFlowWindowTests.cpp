// Screenshots of every screen of the game, taken by the autoplay bot in a window.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/app/RunProgram.hpp"

using namespace mf::testing;
namespace fs = std::filesystem;

namespace {
// Sanitizer builds: the GL driver leaks at exit, outside our code, and would fail the run.
const bool kDriverLeaksIgnored = setenv("ASAN_OPTIONS", "detect_leaks=0", 0) == 0;

struct Picture {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
  size_t Colours() const {
    std::set<int> seen;
    for (size_t i = 0; i + 2 < Rgb.size(); i += 3 * 17) seen.insert(Rgb[i] << 16 | Rgb[i + 1] << 8 | Rgb[i + 2]);
    return seen.size();
  }
  // Share of sampled pixels that differ clearly from the other picture.
  double DifferenceTo(const Picture& other) const {
    if (other.Rgb.size() != Rgb.size() || Rgb.empty()) return 1.0;
    size_t differ = 0, samples = 0;
    for (size_t i = 0; i + 2 < Rgb.size(); i += 3 * 17, ++samples)
      differ += std::abs(Rgb[i] - other.Rgb[i]) + std::abs(Rgb[i + 1] - other.Rgb[i + 1]) +
                    std::abs(Rgb[i + 2] - other.Rgb[i + 2]) >
                60;
    return static_cast<double>(differ) / static_cast<double>(samples);
  }
};

Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.Width, &p.Height, &channels, 3);
  if (data) p.Rgb.assign(data, data + static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height) * 3);
  stbi_image_free(data);
  return p;
}

class GameFlowWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run (make test does)";
    char pattern[] = "/tmp/mintfall-flow-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override {
    if (!_dir.empty()) fs::remove_all(_dir);
  }
  std::string _dir;
};
}  // namespace

// Also the proof of redrawing only the rectangles that changed: the bot plays from the start
// screen through the tutorials and a level (turns, evolutions, ice, locks and barrels
// breaking, the win screens), and every other drawn frame is drawn whole once more and
// compared with the kept one.
TEST_F(GameFlowWindowTest, TheStartPlayAndWinScreensAreCapturedAndEveryDamagedFrameEqualsAFullRedraw) {
  const std::string start = _dir + "/start.png", play = _dir + "/play.png", win = _dir + "/win.png";
  setenv("MINTFALL_DAMAGE_CHECK", "2", 1);
  Outcome r =
      RunProgram({{"--autoplay", "greedy", "--wins", "4", "--seed", "3", "--save-dir", _dir + "/D2", "--shot-on",
                   "Start=" + start, "--shot-on", "ActionPhase=" + play, "--shot-on", "Finish=" + win}});
  unsetenv("MINTFALL_DAMAGE_CHECK");
  ASSERT_EQ(r.Status, 0) << r.Err;
  long compared = -1, partial = -1, differed = -1, pixels = -1, worst = -1;
  for (const std::string& line : r.Notes())
    if (size_t at = line.find("damage check: "); at != std::string::npos)
      std::sscanf(line.c_str() + at,
                  "damage check: %ld frames compared with a full redraw (%ld of them redrawn in part), %ld differed, "
                  "in %ld pixels, by at most %ld/255",
                  &compared, &partial, &differed, &pixels, &worst);
  ASSERT_GE(worst, 0) << "no damage check line in:\n" << r.Err;
  // Opaque pieces that meet at exactly the same depth (two coins' rims along one pixel) are
  // decided by their drawing order, which the kept scene may have had otherwise: a handful
  // of pixels one step apart is all that may differ.
  EXPECT_LE(worst, 1) << r.Err;
  EXPECT_LE(pixels, 16) << r.Err;
  EXPECT_LE(differed, compared / 100) << r.Err;
  EXPECT_GT(compared, 1000);
  EXPECT_GT(partial, compared / 2) << "most frames redraw only a part, or the check proves little";
  std::vector<Picture> pictures;
  for (const std::string& path : {start, play, win}) {
    ASSERT_TRUE(fs::exists(path)) << path;
    pictures.push_back(Load(path));
    EXPECT_EQ(pictures.back().Width, 540) << path;
    EXPECT_EQ(pictures.back().Height, 960) << path;
    EXPECT_GT(pictures.back().Colours(), 20u) << path << " is more than one colour";
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_GT(pictures[a].DifferenceTo(pictures[b]), 0.2) << "screens " << a << " and " << b << " look alike";
}

// A level the bot cannot win: one move for forty 10s.
TEST_F(GameFlowWindowTest, TheLoseScreenIsCaptured) {
  const std::string content = _dir + "/assets";
  fs::copy(std::string(MINTFALL_SOURCE_DIR) + "/assets", content, fs::copy_options::recursive);
  std::ofstream(content + "/levels/One Move.json") << R"({
    "Moves": 1,
    "Goals": [{"Type": "Evolution", "EvolutionTarget": "Coin 10", "CoinAmount": 40}],
    "Field": {"Columns": 4, "Rows": 4, "Grid": [".  .  .  .", ".  .  .  .", ".  .  .  .", ".  .  .  ."],
              "CommonCoins": [{"Data": "Coin 1", "Probability": 1}, {"Data": "Coin 2", "Probability": 1}]}
  })";
  std::string catalogue;
  {
    std::ifstream in(content + "/catalogue.json");
    catalogue.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t tutorials = catalogue.find("\"Tutorials\"");
  const size_t levelsEnd = catalogue.find(']', catalogue.find("\"Levels\""));
  ASSERT_NE(tutorials, std::string::npos);
  ASSERT_NE(levelsEnd, std::string::npos);
  catalogue.replace(tutorials, levelsEnd + 1 - tutorials, R"("Tutorials": [], "Levels": ["One Move"])");
  std::ofstream(content + "/catalogue.json") << catalogue;

  const std::string lose = _dir + "/lose.png";
  // Without --wins the autoplay run ends once its pictures are taken.
  Outcome r = RunProgram({{"--content", content, "--autoplay", "random", "--seed", "3", "--save-dir", _dir + "/D3",
                           "--shot-on", "Lose=" + lose}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("autoplay: One Move lost"), std::string::npos) << r.Out;
  ASSERT_TRUE(fs::exists(lose));
  EXPECT_GT(Load(lose).Colours(), 20u);
}

