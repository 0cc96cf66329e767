#pragma once
#include <vector>

#include "engine/core/Assert.hpp"
#include "engine/platform/Random.hpp"

namespace mf {

class ListExtensions {
public:
  // list[i] for a uniform i in [0, size). The list must not be empty.
  template <class T>
  static const T& Random(const std::vector<T>& list) {
    MF_ASSERT(!list.empty(), "ListExtensions::Random needs a non-empty list; check the size first");
    return list[static_cast<size_t>(mf::Random::RandomInt(0, static_cast<int>(list.size())))];
  }
};

}  // namespace mf
