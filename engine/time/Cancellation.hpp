#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mf {

namespace detail {
struct CancelState {
  bool Cancelled = false;
  uint64_t NextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> Callbacks;
};
}  // namespace detail

// Read side of a cancellation: waits take one and end when it is cancelled.
// A default token is never cancelled.
class CancellationToken {
public:
  CancellationToken() = default;
  bool IsCancellationRequested() const { return _state && _state->Cancelled; }
  bool CanBeCancelled() const { return static_cast<bool>(_state); }
  // Called once on cancellation (at once if already cancelled); returns an id for Unregister.
  uint64_t Register(std::function<void()> callback) const;
  void Unregister(uint64_t id) const;

private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : _state(std::move(s)) {}
  std::shared_ptr<detail::CancelState> _state;
};

// Owner side: the field, the music player and other routines' owners cancel through it.
class CancellationSource {
public:
  CancellationSource() : _state(std::make_shared<detail::CancelState>()) {}
  CancellationToken Token() const { return CancellationToken(_state); }
  bool IsCancellationRequested() const { return _state->Cancelled; }
  void Cancel();

private:
  std::shared_ptr<detail::CancelState> _state;
};

}  // namespace mf
