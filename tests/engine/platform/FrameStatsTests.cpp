/*
 * Checks the per-frame statistics, which gather in global state between Resets and come out of
 * Json as one line with quantiles and extras. One test pins the printed text and numbers, the
 * other that two million frames take no more sample memory than one.
 */
#include <gtest/gtest.h>

#include "engine/platform/FrameStats.hpp"

using namespace mf;

TEST(FrameStatsTest, JsonLineWithQuantilesAndExtras) {
  FrameStats::Reset();
  // 100 frames: cpu 1..100 ms, draw calls 0..9 repeating with one frame of 50.
  for (int i = 1; i <= 100; ++i) {
    FrameStats::BeginFrame();
    FrameStats::AddDrawCalls(i % 10);
    // Frame 37 already has 37 % 10 = 7 calls, so 43 more bring it to 50.
    if (i == 37) FrameStats::AddDrawCalls(50 - 7);
    FrameStats::EndFrame(i);
  }
  FrameStats::SetExtra("startup_ms", 84.25);
  FrameStats::SetExtra("frames", 1);  // cannot shadow a built-in field
  std::string json = FrameStats::Json();
  EXPECT_NE(json.find(R"("frames": 100, )"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("cpu_ms": {"median": 50.0000, "p99": 99.0000})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("draw_calls": {"median": 4, "max": 50})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("peak_rss_mb": )"), std::string::npos) << json;
  EXPECT_NE(json.find(R"(, "startup_ms": 84.2500})"), std::string::npos) << json;
  // An extra prints with four decimals, as 1.0000 would; the dot keeps the true count of 100 from
  // matching.
  EXPECT_EQ(json.find(R"("frames": 1.)"), std::string::npos) << json;
  EXPECT_EQ(json.find('\n'), std::string::npos);
  FrameStats::Reset();
  EXPECT_NE(FrameStats::Json().find(R"("frames": 0, "cpu_ms": {"median": 0.0000)"), std::string::npos)
      << "no frames is no error";
}

TEST(FrameStatsTest, LongRunsKeepBoundedMemoryAndExactQuantiles) {
  FrameStats::Reset();
  FrameStats::EndFrame(1);
  const size_t early = FrameStats::SampleBytes();
  for (int i = 1; i < 2'000'000; ++i) {
    FrameStats::BeginFrame();
    FrameStats::AddDrawCalls(i % 3 == 0 ? 9000 : 2);  // draw counts past the histogram too
    // 19,999 frames take 20000.5 ms, so 1,980,001 of the 2,000,000 stay at or below 24.75 and the
    // p99, at rank 1,980,000, is 24.75.
    FrameStats::EndFrame(i % 100 == 0 ? 20000.5 : (i % 100) * 0.25);
  }
  EXPECT_EQ(FrameStats::SampleBytes(), early);
  const std::string json = FrameStats::Json();
  EXPECT_NE(json.find(R"("frames": 2000000, )"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("cpu_ms": {"median": 12.5000, "p99": 24.7500})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("draw_calls": {"median": 2, "max": 9000})"), std::string::npos) << json;
  FrameStats::Reset();
  // Sorted, four ones come first, so the fifth of ten, the median, is already a slow frame.
  for (int i = 0; i < 10; ++i) FrameStats::EndFrame(i < 6 ? 20000.5 : 1);
  EXPECT_NE(FrameStats::Json().find(R"("median": 20000.5000)"), std::string::npos) << "the slowest frame is kept";
  FrameStats::Reset();
}
