/*
 * Holds pending waits as shared nodes and ends them at the frame step, by resuming a routine or
 * running a callback. Add files a node by kind in a timer heap or a list; Step takes out what is
 * due and hands it to Fire. A node can sit in several containers at once, so its Done flag
 * decides: whoever ends a wait sets it, and the other containers drop the node when they reach it.
 * Step reads the clocks and frame count of Time, so it belongs after Time::Advance.
 */
#include "engine/time/Scheduler.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "engine/time/Clock.hpp"
#include "engine/time/Task.hpp"

namespace mf {

using detail::WaitKind;
using detail::WaitNode;

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::Add(const std::shared_ptr<WaitNode>& node) {
  if (node->Token.CanBeCancelled()) {
    // Weak, so that a long-lived token does not keep finished waits in memory.
    std::weak_ptr<WaitNode> weak = node;
    node->Registration = node->Token.Register([this, weak] {
      auto n = weak.lock();
      if (!n || n->Done) return;
      n->Done = true;  // resumed at the next frame step, never inside Cancel()
      n->Result = WaitResult::Cancelled;
      _cancelled.push_back(n);
    });
    // Already set if the token's callback ran during Register: the node then waits in _cancelled
    // and needs no other place.
    if (node->Done) return;
  }
  switch (node->Kind) {
    // The running number makes timers with equal due times fire in the order they were added.
    case WaitKind::GameTime: _gameHeap.push({node->Due, _seq++, node}); break;
    case WaitKind::RealTime: _realHeap.push({node->Due, _seq++, node}); break;
    case WaitKind::NextFrame: node->Frame = Time::FrameCount(); _nextFrame.push_back(node); break;
    case WaitKind::Predicate: _predicates.push_back(node); break;
  }
}

void Scheduler::CallAfter(float seconds, std::function<void()> call, CancellationToken token) {
  auto node = std::make_shared<WaitNode>();
  // The speed is read once, here: 3 seconds at speed 2 come due 1.5 game seconds from now, and a
  // later change of speed does not move them.
  node->Due = Time::GameTime() + seconds / Time::PresentationSpeed();
  node->Callback = std::move(call);
  node->Token = std::move(token);
  Add(node);
}

void Scheduler::Invoke(const std::shared_ptr<Life>& owner, const std::string& name, float seconds,
                       std::function<void()> call) {
  auto node = std::make_shared<WaitNode>();
  node->Due = Time::GameTime() + seconds / Time::PresentationSpeed();
  node->Callback = std::move(call);
  node->Owner = owner;
  node->Name = name;
  // Listed here for lookup by owner and name, while the game heap fires it. The node's Owner keeps
  // the Life allocated, so the raw key cannot come to mean another object meanwhile.
  _invokes[owner.get()].push_back(node);
  Add(node);
}

// Ends all calls of that name. Their nodes stay in the game heap until due, where PopDue discards
// them.
void Scheduler::CancelInvoke(const Life* owner, const std::string& name) {
  auto it = _invokes.find(owner);
  if (it == _invokes.end()) return;
  for (auto& n : it->second)
    if (n->Name == name) n->Done = true;
  std::erase_if(it->second, [](auto& n) { return n->Done; });
  if (it->second.empty()) _invokes.erase(it);
}

void Scheduler::CancelInvokesOf(const Life* owner) {
  auto it = _invokes.find(owner);
  if (it == _invokes.end()) return;
  for (auto& n : it->second) n->Done = true;
  _invokes.erase(it);
}

bool Scheduler::IsInvoking(const Life* owner, const std::string& name) const {
  auto it = _invokes.find(owner);
  if (it == _invokes.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](auto& n) { return !n->Done && n->Name == name; });
}

// Includes ended nodes still in a heap; a timer cancelled through its token counts twice until the
// next Step.
size_t Scheduler::PendingCount() const {
  return _gameHeap.size() + _realHeap.size() + _nextFrame.size() + _predicates.size() + _cancelled.size();
}

// The top of a heap may be an ended wait, so a time given here can be too early but not too late.
Scheduler::Due Scheduler::NextDue() const {
  constexpr double never = std::numeric_limits<double>::infinity();
  return {_gameHeap.empty() ? never : _gameHeap.top().Due, _realHeap.empty() ? never : _realHeap.top().Due,
          !_nextFrame.empty() || !_predicates.empty() || !_cancelled.empty()};
}

void Scheduler::Fire(const std::shared_ptr<WaitNode>& node) {
  node->Token.Unregister(node->Registration);
  if (node->Callback) {
    if (node->Owner) {
      auto it = _invokes.find(node->Owner.get());
      if (it != _invokes.end()) {
        // Removed before the callback runs, so the callback can Invoke the same name again and
        // IsInvoking no longer reports this call.
        std::erase(it->second, node);
        if (it->second.empty()) _invokes.erase(it);
      }
      if (!node->Owner->Alive) return;
    }
    // A cancelled call is dropped, whereas a routine is resumed either way and learns the outcome
    // from Result.
    if (node->Result == WaitResult::Completed) node->Callback();
    return;
  }
  if (node->Handle) node->Handle.resume();
}

void Scheduler::Resume(const std::shared_ptr<WaitNode>& node, WaitResult result) {
  node->Done = true;
  node->Result = result;
  Fire(node);
}

void Scheduler::PopDue(Heap& heap, double now) {
  while (!heap.empty() && heap.top().Due <= now) {
    auto node = heap.top().Node;
    // Popped before resuming, as the resumed code may push to this heap. A timer it adds that is
    // already due fires in this same loop.
    heap.pop();
    if (!node->Done) Resume(node, WaitResult::Completed);
  }
}

void Scheduler::Step() {
  // Moved out because a resumed routine may cancel more tokens and append to _cancelled; those
  // fire at the next step.
  auto cancelled = std::move(_cancelled);
  _cancelled.clear();
  for (auto& n : cancelled) Fire(n);

  PopDue(_gameHeap, Time::GameTime());
  PopDue(_realHeap, Time::RealTime());

  if (!_nextFrame.empty()) {
    int64_t frame = Time::FrameCount();
    std::vector<std::shared_ptr<WaitNode>> due;
    std::erase_if(_nextFrame, [&](auto& n) {
      if (n->Done) return true;
      // A wait added at frame count 7 is held until a step sees 8. Due nodes are collected first,
      // since resuming them may add to _nextFrame during the erase.
      if (n->Frame < frame) {
        due.push_back(n);
        return true;
      }
      return false;
    });
    for (auto& n : due)
      if (!n->Done) Resume(n, WaitResult::Completed);
  }

  if (!_predicates.empty()) {
    // Resumed code may add predicates, which would invalidate iteration over the list itself.
    auto snapshot = _predicates;
    for (auto& n : snapshot)
      if (!n->Done && n->Predicate()) Resume(n, WaitResult::Completed);
    std::erase_if(_predicates, [](auto& n) { return n->Done; });
  }
}

void Scheduler::Clear() {
  std::vector<std::shared_ptr<WaitNode>> all;
  auto drain = [&](Heap& h) {
    while (!h.empty()) {
      all.push_back(h.top().Node);
      h.pop();
    }
  };
  drain(_gameHeap);
  drain(_realHeap);
  for (auto* list : {&_nextFrame, &_predicates, &_cancelled})
    for (auto& n : *list) all.push_back(n);
  _nextFrame.clear();
  _predicates.clear();
  _cancelled.clear();
  _invokes.clear();

  // Suspended routines are destroyed from their outermost caller down.
  std::vector<detail::TaskPromiseBase*> roots;
  std::unordered_set<detail::TaskPromiseBase*> seen;
  // Only the outermost routine is abandoned: destroying its frame destroys the Tasks it holds, and
  // with them the routines it awaits. Abandoning an inner one too would free it twice.
  for (auto& n : all) {
    // A wait resumed early by its token still sits in its timer heap; its routine may be gone.
    if (n->Done) continue;
    n->Done = true;
    n->Token.Unregister(n->Registration);
    if (!n->Promise) continue;
    detail::TaskPromiseBase* root = n->Promise;
    while (root->Parent) root = root->Parent;
    if (seen.insert(root).second) roots.push_back(root);
  }
  for (auto* root : roots) root->Abandon();
}

}  // namespace mf
