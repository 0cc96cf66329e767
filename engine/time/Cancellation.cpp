/*
 * Tokens and their source share one state, through which Cancel runs the registered callbacks
 * once, in order of registration.
 */
#include "engine/time/Cancellation.hpp"

#include <algorithm>

namespace mf {

uint64_t CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return 0;
  if (_state->Cancelled) {
    callback();
    return 0;
  }
  uint64_t id = _state->NextId++;
  _state->Callbacks.emplace_back(id, std::move(callback));
  return id;
}

void CancellationToken::Unregister(uint64_t id) const {
  if (!_state || id == 0) return;
  std::erase_if(_state->Callbacks, [id](auto& p) { return p.first == id; });
}

void CancellationSource::Cancel() {
  if (_state->Cancelled) return;
  // The flag is set and the list moved out first, so a callback that registers another runs it at
  // once without touching the list being walked.
  _state->Cancelled = true;
  auto callbacks = std::move(_state->Callbacks);
  _state->Callbacks.clear();
  for (auto& [id, fn] : callbacks) fn();
}

}  // namespace mf
