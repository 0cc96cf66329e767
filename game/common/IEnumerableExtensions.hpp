#pragma once
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/platform/Random.hpp"

namespace mf {

// Random order and walking of any sequence (anything with begin and end).
class IEnumerableExtensions {
public:
  // The elements in a random order: each gets one uniform key in [0, 1] and they are sorted
  // by it (equal keys keep their order, so a seed always gives the same order).
  template <class Sequence>
  static auto Shuffle(const Sequence& sequence) {
    using T = std::decay_t<decltype(*std::begin(sequence))>;
    std::vector<std::pair<float, T>> keyed;
    for (const auto& element : sequence) keyed.emplace_back(Random::Value(), element);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) out.push_back(std::move(entry.second));
    return out;
  }

  // Calls `action` once per element (the element is not passed); nothing when it is empty.
  template <class Sequence>
  static void Do(const Sequence& sequence, const std::function<void()>& action) {
    if (!action) return;
    for (auto it = std::begin(sequence); it != std::end(sequence); ++it) action();
  }
};

}  // namespace mf
