#include "engine/platform/Random.hpp"

#include <chrono>
#include <limits>
#include <random>

namespace mf {

namespace {
uint64_t g_seed = 5489u;
std::mt19937_64 g_engine{g_seed};  // mt19937_64's output is fixed by the standard
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_engine.seed(seed);
}

void Random::SeedFromClock() {
  auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
             std::chrono::system_clock::now().time_since_epoch().count();
  Seed(static_cast<uint64_t>(now));
}

uint64_t Random::CurrentSeed() { return g_seed; }

uint64_t Random::NextBits() { return g_engine(); }

int Random::RandomInt(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely: drop the top partial block of 2^64.
  uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t bits;
  do bits = g_engine();
  while (bits >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  constexpr uint64_t kMax = (1u << 24) - 1;
  return static_cast<float>(g_engine() >> 40) / static_cast<float>(kMax);
}

float Random::RandomFloat(float min, float max) {
  float u = Value();
  if (u >= 1.f) return max;
  return min + (max - min) * u;
}

}  // namespace mf
