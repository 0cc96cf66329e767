// The cheats panel is the testers' alone: built with --cheats (or in a debug build), absent
// from a player's release run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/RunProgram.hpp"

using namespace mf::testing;
namespace fs = std::filesystem;

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// How many times a headless run of one level built the panel, by its trace line. A level
// file builds the game scene at once, where the whole game waits for its loading screen.
int PanelsBuilt(const std::vector<std::string>& extra) {
  const fs::path dir = fs::temp_directory_path() / ("mintfall-cheats-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> args{"--headless",
                                "--frames",
                                "30",
                                "--level",
                                "assets/levels/Level 1.json",
                                "--trace",
                                (dir / "trace.jsonl").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  Outcome r = RunProgram({args});
  EXPECT_EQ(r.Status, 0) << r.Err;
  const std::string trace = ReadAll((dir / "trace.jsonl").string());
  fs::remove_all(dir);
  int count = 0;
  for (size_t at = trace.find("\"cheats_panel\""); at != std::string::npos; at = trace.find("\"cheats_panel\"", at + 1))
    ++count;
  return count;
}

}  // namespace

TEST(CheatsAppTest, ThePanelComesOnlyWhenAskedFor) {
  EXPECT_EQ(PanelsBuilt({}), kDebugBuild ? 1 : 0) << "a release run of a player has no panel";
  EXPECT_EQ(PanelsBuilt({"--cheats"}), 1);
  EXPECT_EQ(PanelsBuilt({"--cheats-open"}), 1);
}
