#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace mf {

// Per-frame figures printed by --stats as one JSON line at exit (frame times to 0.01 ms below
// 100 ms, kept in fixed histograms whatever the length of the run):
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
  // Memory held for the samples; the same after ten frames and after ten million.
  static size_t SampleBytes();
  static int CurrentDrawCalls();
  static double PeakRssMegabytes();
  static std::string Json();
};

}  // namespace mf
