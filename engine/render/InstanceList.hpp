#pragma once
#include <algorithm>
#include <iterator>
#include <vector>

namespace mf {

// Every live instance of a component type in creation order, kept by its constructor and
// destructor, so the renderer and ray casts find them without walking the scene.
template <class T>
class InstanceList {
public:
  static void Add(T* item) { Items().push_back(item); }
  // Searched from the end: the objects destroyed most often (coins, effects) are the newest.
  static void Remove(T* item) {
    auto& items = Items();
    auto it = std::find(items.rbegin(), items.rend(), item);
    if (it != items.rend()) items.erase(std::next(it).base());
  }
  static const std::vector<T*>& All() { return Items(); }

private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace mf
