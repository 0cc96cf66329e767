#pragma once
#include "engine/core/Event.hpp"

namespace mf {

// Raising events the game's way: an absent event or one without subscribers is never an
// error. Every event of the game is raised through these.
class ActionExtensions {
public:
  template <class... Args, class... Values>
  static void SafeInvoke(const Event<Args...>* action, Values&&... values) {
    if (action) action->Raise(std::forward<Values>(values)...);
  }
  template <class... Args, class... Values>
  static void SafeInvoke(const Event<Args...>& action, Values&&... values) {
    action.Raise(std::forward<Values>(values)...);
  }
  // The two- and three-argument forms carry this name in the game's code.
  template <class A, class B>
  static void SaveInvoke(const Event<A, B>* action, A a, B b) {
    SafeInvoke(action, a, b);
  }
  template <class A, class B>
  static void SaveInvoke(const Event<A, B>& action, A a, B b) {
    SafeInvoke(action, a, b);
  }
  template <class A, class B, class C>
  static void SaveInvoke(const Event<A, B, C>* action, A a, B b, C c) {
    SafeInvoke(action, a, b, c);
  }
  template <class A, class B, class C>
  static void SaveInvoke(const Event<A, B, C>& action, A a, B b, C c) {
    SafeInvoke(action, a, b, c);
  }
};

}  // namespace mf
