#pragma once
#include <cstddef>
#include <vector>

namespace mf {

class IntExtensions {
public:
  // The `count` consecutive integers starting at `from`: To(2, 3) is 2, 3, 4; none for a
  // count of 0 or less.
  static std::vector<int> To(int from, int count);
};

}  // namespace mf
