#pragma once
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/platform/Random.hpp"

namespace mf {

// Random orders as the field draws them: every element gets one uniform key in [0, 1]
// and the elements are sorted by their keys (ties keep their order, so a seed always
// gives the same order).
class RandomOrder {
public:
  static std::vector<size_t> Indices(size_t count) {
    std::vector<std::pair<float, size_t>> keyed(count);
    for (size_t i = 0; i < count; ++i) keyed[i] = {Random::Value(), i};
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<size_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = keyed[i].second;
    return out;
  }

  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& items) {
    std::vector<T> out;
    out.reserve(items.size());
    for (size_t i : Indices(items.size())) out.push_back(items[i]);
    return out;
  }

  // A uniformly chosen element; the list must not be empty.
  template <class T>
  static const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Random::RandomInt(0, static_cast<int>(items.size())))];
  }
};

}  // namespace mf
