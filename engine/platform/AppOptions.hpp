#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/CommandLine.hpp"
#include "engine/platform/LoopOptions.hpp"

namespace mf {

// The engine's part of the command line. The game adds its own options to the same table
// (e.g. line.String("--level", "FILE", "play this level file", gameOptions.LevelFile)).
struct AppOptions {
  bool Help = false;
  bool Version = false;
  std::string SaveDir;     // "" = the platform's preference folder
  std::string ContentDir;  // "" = the default assets folder
  std::optional<uint64_t> Seed;
  int Width = 540;
  int Height = 960;
  bool Fullscreen = false;
  bool Headless = false;
  int64_t Frames = -1;  // < 0: until quit
  std::string Screenshot;
  bool Stats = false;
  bool AlwaysRedraw = false;
  bool FullRedraw = false;
  std::optional<std::string> CheckContent;  // set by --check-content; "" when no DIR was given

  // Registers the options above on `line`.
  void Register(CommandLine& line);
  // Checks that hold between options; "" when they are consistent.
  std::string Validate() const;
  LoopOptions ToLoopOptions(const std::string& title) const;
};

}  // namespace mf
