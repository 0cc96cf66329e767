#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mf {

// Unsubscribes when dropped. Move-only; keep it as long as the handler must be called.
class Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
  Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _unsubscribe = std::exchange(other._unsubscribe, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto fn = std::exchange(_unsubscribe, {})) fn();
  }
  bool Active() const { return static_cast<bool>(_unsubscribe); }

private:
  std::function<void()> _unsubscribe;
};

// A multicast callback. Raising without subscribers does nothing; subscribing or
// unsubscribing inside a raise is safe: a handler removed during a raise is not called
// afterwards, one added during it is called from the next raise on.
template <class... Args>
class Event {
  struct Slot {
    std::function<void(Args...)> Handler;
    bool Live = true;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> Slots;
  };

public:
  Event() : _state(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
    auto slot = std::make_shared<Slot>(Slot{std::move(handler)});
    _state->Slots.push_back(slot);
    std::weak_ptr<State> weakState = _state;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakState, weakSlot] {
      auto state = weakState.lock();
      auto slot = weakSlot.lock();
      if (!slot) return;
      slot->Live = false;
      if (state) std::erase(state->Slots, slot);
    });
  }

  void Raise(Args... args) const {
    if (_state->Slots.empty()) return;
    auto snapshot = _state->Slots;  // handlers may (un)subscribe while we walk
    for (auto& slot : snapshot)
      if (slot->Live && slot->Handler) slot->Handler(args...);
  }

  // Drops every subscriber; their subscriptions stay harmless to drop later.
  void Clear() {
    for (auto& slot : _state->Slots) slot->Live = false;
    _state = std::make_shared<State>();
  }

  bool HasSubscribers() const { return !_state->Slots.empty(); }
  size_t SubscriberCount() const { return _state->Slots.size(); }

private:
  std::shared_ptr<State> _state;
};

// A bag of subscriptions dropped together, for objects with many handlers.
class Subscriptions {
public:
  Subscriptions& operator+=(Subscription s) {
    _items.push_back(std::move(s));
    return *this;
  }
  void Clear() { _items.clear(); }

private:
  std::vector<Subscription> _items;
};

}  // namespace mf
