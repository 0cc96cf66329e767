#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/time/Cancellation.hpp"
#include "engine/time/Life.hpp"

namespace mf {

enum class WaitResult { Completed, Cancelled };

namespace detail {
struct TaskPromiseBase;

enum class WaitKind { GameTime, RealTime, NextFrame, Predicate };

// One pending wait: a suspended routine or a delayed call.
struct WaitNode {
  WaitKind Kind = WaitKind::GameTime;
  double Due = 0;
  int64_t Frame = 0;
  std::coroutine_handle<> Handle;
  TaskPromiseBase* Promise = nullptr;
  std::function<bool()> Predicate;
  std::function<void()> Callback;
  std::shared_ptr<Life> Owner;  // delayed named calls: dropped with their component
  std::string Name;
  CancellationToken Token;
  uint64_t Registration = 0;
  WaitResult Result = WaitResult::Completed;
  bool Done = false;
};
}  // namespace detail

// Resumes due waits once per frame, at the frame step after Update. Due timers are popped
// from heaps, so the cost follows the number of due waits, not of pending ones.
class Scheduler {
public:
  static Scheduler& Get();

  // Frame step: cancelled waits, due timers, next-frame waits, satisfied predicates.
  void Step();
  // Ends every pending wait without resuming it (end of the program or of a test).
  void Clear();
  size_t PendingCount() const;

  // When the next wait comes due: the earliest timers (infinite when none) and whether a
  // wait must be looked at every frame (next frame, a predicate, a cancellation).
  struct Due {
    double GameTime;
    double RealTime;
    bool EveryFrame;
  };
  Due NextDue() const;

  // Plain delayed call on game time, bound to a token.
  void CallAfter(float seconds, std::function<void()> call, CancellationToken token = {});
  // Named delayed calls of a component ("call EnableStage after d seconds").
  void Invoke(const std::shared_ptr<Life>& owner, const std::string& name, float seconds, std::function<void()> call);
  void CancelInvoke(const Life* owner, const std::string& name);
  void CancelInvokesOf(const Life* owner);
  bool IsInvoking(const Life* owner, const std::string& name) const;

  // Used by the awaitables of Task.hpp.
  void Add(const std::shared_ptr<detail::WaitNode>& node);

private:
  struct HeapItem {
    double Due;
    uint64_t Seq;
    std::shared_ptr<detail::WaitNode> Node;
    bool operator>(const HeapItem& o) const { return Due != o.Due ? Due > o.Due : Seq > o.Seq; }
  };
  using Heap = std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<>>;
  void Resume(const std::shared_ptr<detail::WaitNode>& node, WaitResult result);
  void Fire(const std::shared_ptr<detail::WaitNode>& node);
  void PopDue(Heap& heap, double now);

  Heap _gameHeap;
  Heap _realHeap;
  std::vector<std::shared_ptr<detail::WaitNode>> _nextFrame;
  std::vector<std::shared_ptr<detail::WaitNode>> _predicates;
  std::vector<std::shared_ptr<detail::WaitNode>> _cancelled;
  std::unordered_map<const Life*, std::vector<std::shared_ptr<detail::WaitNode>>> _invokes;
  uint64_t _seq = 0;
};

}  // namespace mf
