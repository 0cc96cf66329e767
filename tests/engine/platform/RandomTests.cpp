/*
 * Checks the shared random generator: one seed replays one sequence, seed 1 gives fixed values,
 * and integer and float draws stay in their ranges. The generator is static state, so every test
 * seeds it first and none depends on which test ran before.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/platform/Random.hpp"

using namespace mf;

TEST(RandomTest, SameSeedSameDraws) {
  auto draws = [](uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::RandomInt(-5, 17));
      out.push_back(Random::RandomFloat(-1.f, 3.f));
      out.push_back(Random::Value());
    }
    return out;
  };
  auto first = draws(1);
  EXPECT_EQ(draws(1), first);
  EXPECT_NE(draws(2), first);
  // The last call was draws(2), and drawing leaves the reported seed alone.
  EXPECT_EQ(Random::CurrentSeed(), 2u);
}

TEST(RandomTest, DrawsArePinnedForASeed) {
  // mt19937_64 and our mappings are fully specified: these hold with every standard library.
  // A change here changes every seeded replay, so it must be deliberate.
  Random::Seed(1);
  EXPECT_EQ(Random::NextBits(), 2469588189546311528u);
  // NextBits has moved the sequence on, so seed again to pin the integers from its start.
  Random::Seed(1);
  std::array<int, 6> ints{};
  for (int& v : ints) v = Random::RandomInt(0, 100);
  EXPECT_EQ(ints, (std::array<int, 6>{28, 62, 30, 46, 84, 9}));
}

TEST(RandomTest, IntBounds) {
  Random::Seed(7);
  struct Case {
    int Min, Max;
  };
  // Max is exclusive, so {5, 6} can only give 5. The last case spans 4294967295 values, a width
  // that does not fit in an int.
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{5, 6}, Case{-2147483647 - 1, 2147483647}}) {
    for (int i = 0; i < 2000; ++i) {
      int v = Random::RandomInt(c.Min, c.Max);
      ASSERT_GE(v, c.Min);
      ASSERT_LT(v, c.Max);
    }
  }
  EXPECT_EQ(Random::RandomInt(4, 4), 4) << "an empty range gives its minimum";
  EXPECT_EQ(Random::RandomInt(9, 2), 9);
}

TEST(RandomTest, IntDrawsCoverTheRangeEvenly) {
  Random::Seed(3);
  std::array<int, 6> counts{};
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(Random::RandomInt(0, 6))];
  // Each of the six values is expected 10000 times, give or take 500.
  for (int c : counts) EXPECT_NEAR(c, n / 6.0, n / 6.0 * 0.05);
}

TEST(RandomTest, FloatBoundsIncluded) {
  Random::Seed(11);
  // Both start at the opposite end, so the draws themselves must pull them outwards.
  float lo = 1.f, hi = 0.f;
  for (int i = 0; i < 100000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float f = Random::RandomFloat(-2.f, 5.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 5.f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(Random::RandomFloat(2.5f, 2.5f), 2.5f);
}
