#include "engine/platform/FrameStats.hpp"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace mf {

namespace {
struct State {
  std::vector<float> CpuMs;
  std::vector<int> DrawCalls;
  int Current = 0;
  std::map<std::string, double> Extras;
};
State g;

template <class T>
T Quantile(std::vector<T> values, double q) {
  if (values.empty()) return T{};
  // Nearest rank: the smallest value with at least q of the samples at or below it.
  size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
  size_t index = std::clamp<size_t>(rank, 1, values.size()) - 1;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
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
  g.CpuMs.push_back(static_cast<float>(cpuMilliseconds));
  g.DrawCalls.push_back(g.Current);
}

void FrameStats::Reset() { g = State{}; }
int64_t FrameStats::FrameCount() { return static_cast<int64_t>(g.CpuMs.size()); }
int FrameStats::CurrentDrawCalls() { return g.Current; }

double FrameStats::PeakRssMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

std::string FrameStats::Json() {
  int maxDraws = g.DrawCalls.empty() ? 0 : *std::max_element(g.DrawCalls.begin(), g.DrawCalls.end());
  std::string out = fmt::format(
      R"({{"frames": {}, "cpu_ms": {{"median": {}, "p99": {}}}, "draw_calls": {{"median": {}, "max": {}}}, "peak_rss_mb": {})",
      g.CpuMs.size(), Number(Quantile(g.CpuMs, 0.5)), Number(Quantile(g.CpuMs, 0.99)), Quantile(g.DrawCalls, 0.5),
      maxDraws, Number(PeakRssMegabytes()));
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
