// A scenario file of any bytes, played by the simulator as `mintfall-sim --scenario FILE`.
// Bad input must give status 2 and one line, never a crash.
#include <sstream>

#include "game/sim/SimRunner.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::QuietLog();
  const auto path = mf::fuzz::Scratch() / "scenario.json";
  mf::fuzz::WriteFile(path, mf::fuzz::Text(data, size));
  std::ostringstream out, err;
  const int status = mf::SimRunner::RunScenario(path.string(), std::nullopt, out, err);
  if (status != 0 && status != 2) __builtin_trap();
  return 0;
}
