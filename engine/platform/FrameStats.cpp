#include "engine/platform/FrameStats.hpp"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace mf {

namespace {
// Frame times go into fixed histograms, so a run of any length keeps the same few hundred
// kilobytes: 0.01 ms steps below 100 ms (where quantiles matter), 1 ms steps to 10 s, and one
// last bucket that remembers its largest time.
constexpr double FineStep = 0.01, FineEnd = 100.0, CoarseStep = 1.0, CoarseEnd = 10000.0;
constexpr size_t FineBuckets = static_cast<size_t>(FineEnd / FineStep);
constexpr size_t CoarseBuckets = static_cast<size_t>((CoarseEnd - FineEnd) / CoarseStep);
constexpr size_t CpuBuckets = FineBuckets + CoarseBuckets + 1;
constexpr size_t DrawBuckets = 4096;  // draw calls beyond this share the last bucket

struct State {
  std::vector<uint32_t> Cpu = std::vector<uint32_t>(CpuBuckets);
  std::vector<uint32_t> Draws = std::vector<uint32_t>(DrawBuckets + 1);
  int64_t Frames = 0;
  double SlowestCpu = 0;  // the value of the last bucket
  int MostDraws = 0;
  int Current = 0;
  std::map<std::string, double> Extras;
};
State g;

size_t CpuBucket(double ms) {
  if (!(ms > 0)) return 0;  // also NaN
  // The small nudge keeps 0.29 ms in the bucket of 0.29 despite its binary rounding.
  if (ms < FineEnd) return std::min(FineBuckets - 1, static_cast<size_t>(ms / FineStep + 1e-6));
  if (ms < CoarseEnd)
    return FineBuckets + std::min(CoarseBuckets - 1, static_cast<size_t>((ms - FineEnd) / CoarseStep + 1e-6));
  return CpuBuckets - 1;
}

double CpuValue(size_t bucket) {
  if (bucket < FineBuckets) return static_cast<double>(bucket) * FineStep;
  if (bucket < FineBuckets + CoarseBuckets) return FineEnd + static_cast<double>(bucket - FineBuckets) * CoarseStep;
  return g.SlowestCpu;
}

// Nearest rank: the smallest bucket with at least q of the samples at or below it.
size_t QuantileBucket(const std::vector<uint32_t>& counts, int64_t total, double q) {
  if (total == 0) return 0;
  const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(q * static_cast<double>(total))));
  int64_t seen = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    seen += counts[i];
    if (seen >= rank) return i;
  }
  return counts.size() - 1;
}

std::string Number(double v) {
  if (!std::isfinite(v)) return "null";
  return fmt::format("{:.4f}", v);
}
}  // namespace

void FrameStats::AddDrawCalls(int count) { g.Current += count; }
void FrameStats::SetExtra(const std::string& key, double value) { g.Extras[key] = value; }
void FrameStats::BeginFrame() { g.Current = 0; }

void FrameStats::EndFrame(double cpuMilliseconds) {
  const size_t bucket = CpuBucket(cpuMilliseconds);
  if (bucket == CpuBuckets - 1) g.SlowestCpu = std::max(g.SlowestCpu, cpuMilliseconds);
  ++g.Cpu[bucket];
  ++g.Draws[static_cast<size_t>(std::clamp(g.Current, 0, static_cast<int>(DrawBuckets)))];
  g.MostDraws = std::max(g.MostDraws, g.Current);
  ++g.Frames;
}

void FrameStats::Reset() { g = State{}; }
int64_t FrameStats::FrameCount() { return g.Frames; }
int FrameStats::CurrentDrawCalls() { return g.Current; }
size_t FrameStats::SampleBytes() {
  return g.Cpu.capacity() * sizeof(uint32_t) + g.Draws.capacity() * sizeof(uint32_t);
}

double FrameStats::PeakRssMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

std::string FrameStats::Json() {
  const size_t medianDraws = QuantileBucket(g.Draws, g.Frames, 0.5);
  std::string out = fmt::format(
      R"({{"frames": {}, "cpu_ms": {{"median": {}, "p99": {}}}, "draw_calls": {{"median": {}, "max": {}}}, "peak_rss_mb": {})",
      g.Frames, Number(CpuValue(QuantileBucket(g.Cpu, g.Frames, 0.5))),
      Number(CpuValue(QuantileBucket(g.Cpu, g.Frames, 0.99))),
      medianDraws == DrawBuckets ? g.MostDraws : static_cast<int>(medianDraws), g.MostDraws,
      Number(PeakRssMegabytes()));
  for (auto& [key, value] : g.Extras) {
    if (key == "frames" || key == "cpu_ms" || key == "draw_calls" || key == "peak_rss_mb") continue;
    std::string escaped;
    for (char c : key) {
      if (c == '"' || c == '\\') escaped += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
    }
    out += fmt::format(R"(, "{}": {})", escaped, Number(value));
  }
  out += "}";
  return out;
}

}  // namespace mf
