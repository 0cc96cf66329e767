#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/time/Cancellation.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"

namespace mf {

// Thrown into a routine by a wait whose token was cancelled. A routine that does not catch
// it ends quietly; the routine awaiting it sees the same cancellation.
struct TaskCancelled : std::exception {
  const char* what() const noexcept override { return "task cancelled"; }
};

namespace detail {
struct TaskPromiseBase {
  TaskPromiseBase* Parent = nullptr;  // the routine awaiting this one
  std::coroutine_handle<> Self;
  std::coroutine_handle<> Continuation;
  std::exception_ptr Error;
  bool Cancelled = false;
  bool Detached = false;   // nobody holds the Task: the frame frees itself at the end
  bool Abandoned = false;  // the scheduler was cleared: it will never resume
  void Abandon() {
    if (Detached)
      Self.destroy();
    else
      Abandoned = true;
  }
};
[[noreturn]] void ReportUnhandled(std::exception_ptr error);
}  // namespace detail

// An asynchronous routine of the game. It starts at once and runs until its first wait;
// waits resume on the main thread at the scheduler's frame step. Dropping the Task does not
// stop the routine (it finishes on its own); co_await a Task to wait for it.
class [[nodiscard]] Task {
public:
  struct promise_type : detail::TaskPromiseBase {
    Task get_return_object() {
      auto h = std::coroutine_handle<promise_type>::from_promise(*this);
      Self = h;
      return Task(h);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.Continuation) return p.Continuation;
        if (p.Detached) {
          auto error = p.Error;
          h.destroy();
          if (error) detail::ReportUnhandled(error);
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      try {
        throw;
      } catch (const TaskCancelled&) {
        Cancelled = true;
      } catch (...) {
        Error = std::current_exception();
      }
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool IsDone() const { return !_h || _h.done(); }
  bool WasCancelled() const { return _h && _h.done() && _h.promise().Cancelled; }
  // Lets the routine run on by itself (the same as dropping the Task, but says so).
  void Forget() && { Release(); }

  bool await_ready() const noexcept { return IsDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    _h.promise().Continuation = awaiting;
    _h.promise().Parent = &awaiting.promise();
  }
  void await_resume() {
    if (!_h) return;
    auto& p = _h.promise();
    if (p.Error) std::rethrow_exception(p.Error);
    if (p.Cancelled) throw TaskCancelled();
  }

private:
  explicit Task(Handle h) : _h(h) {}
  void Release() {
    if (!_h) return;
    auto& p = _h.promise();
    if (_h.done() || p.Continuation || p.Abandoned) {
      if (_h.done() && p.Error && !p.Continuation) {
        auto error = p.Error;
        _h.destroy();
        _h = {};
        detail::ReportUnhandled(error);
      }
      _h.destroy();
    } else {
      p.Detached = true;
    }
    _h = {};
  }
  Handle _h;
};

// [SECTION] Waits. Each takes a token; `co_await X(...)` throws TaskCancelled when the token
// is cancelled, `co_await X(...).WithResult()` returns WaitResult::Cancelled instead.
template <bool Throws>
class Wait {
public:
  Wait(detail::WaitKind kind, double seconds, std::function<bool()> predicate, CancellationToken token)
      : _kind(kind), _seconds(seconds), _predicate(std::move(predicate)), _token(std::move(token)) {}

  Wait<false> WithResult() && { return Wait<false>(_kind, _seconds, std::move(_predicate), std::move(_token)); }

  bool await_ready() {
    if (_token.IsCancellationRequested()) {
      _immediate = WaitResult::Cancelled;
      return true;
    }
    bool timed = _kind == detail::WaitKind::GameTime || _kind == detail::WaitKind::RealTime;
    if (timed && _seconds <= 0) return true;
    if (_kind == detail::WaitKind::Predicate && _predicate()) return true;
    return false;
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    _node = std::make_shared<detail::WaitNode>();
    _node->Kind = _kind;
    _node->Handle = h;
    _node->Promise = &h.promise();
    _node->Predicate = std::move(_predicate);
    _node->Token = _token;
    if (_kind == detail::WaitKind::GameTime) _node->Due = Time::GameTime() + _seconds / Time::PresentationSpeed();
    if (_kind == detail::WaitKind::RealTime) _node->Due = Time::RealTime() + _seconds;
    Scheduler::Get().Add(_node);
  }
  auto await_resume() {
    WaitResult r = _node ? _node->Result : _immediate;
    if constexpr (Throws) {
      if (r == WaitResult::Cancelled) throw TaskCancelled();
    } else {
      return r;
    }
  }

private:
  detail::WaitKind _kind;
  double _seconds;
  std::function<bool()> _predicate;
  CancellationToken _token;
  std::shared_ptr<detail::WaitNode> _node;
  WaitResult _immediate = WaitResult::Completed;
};

// Seconds of game time (stops while the game is paused).
inline Wait<true> Delay(double seconds, CancellationToken token = {}) {
  return {detail::WaitKind::GameTime, seconds, nullptr, std::move(token)};
}
// Seconds of real time.
inline Wait<true> RealDelay(double seconds, CancellationToken token = {}) {
  return {detail::WaitKind::RealTime, seconds, nullptr, std::move(token)};
}
// Resumes at the next frame's scheduler step.
inline Wait<true> NextFrame(CancellationToken token = {}) {
  return {detail::WaitKind::NextFrame, 0, nullptr, std::move(token)};
}
// Checked once now and then once per frame.
inline Wait<true> WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
  return {detail::WaitKind::Predicate, 0, std::move(predicate), std::move(token)};
}
inline Wait<true> WaitWhile(std::function<bool()> predicate, CancellationToken token = {}) {
  return {detail::WaitKind::Predicate, 0, [p = std::move(predicate)] { return !p(); }, std::move(token)};
}

}  // namespace mf
