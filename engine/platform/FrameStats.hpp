#pragma once
#include <cstdint>
#include <string>

namespace mf {

// Per-frame figures printed by --stats as one JSON line at exit:
// {"frames": n, "cpu_ms": {"median": x, "p99": x}, "draw_calls": {"median": n, "max": n},
//  "peak_rss_mb": x, ...extras}
class FrameStats {
public:
  // Renderer: draw calls submitted in the current frame (may be called many times a frame).
  static void AddDrawCalls(int count);
  // Extra top-level numeric fields, e.g. SetExtra("startup_ms", 84.2). Last value wins.
  static void SetExtra(const std::string& key, double value);

  // Main loop only.
  static void BeginFrame();
  static void EndFrame(double cpuMilliseconds);
  static void Reset();

  static int64_t FrameCount();
  static int CurrentDrawCalls();
  static double PeakRssMegabytes();
  static std::string Json();
};

}  // namespace mf
