/*
 * Plays child tweens, nested sequences, callbacks and gaps on one timeline. The builder methods
 * turn each call into an item with a start time through SequenceCore::Add. The base class later
 * turns elapsed time into a position and hands it to Play, which walks the items in start order. A
 * child gets this core as its parent, so the manager stops stepping it and the sequence drives it
 * from then on. On an empty handle the methods do nothing, or return zero or false.
 */
#include "engine/tween/Sequence.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Assert.hpp"
#include "engine/tween/TweenCore.hpp"
#include "engine/tween/TweenManager.hpp"

namespace mf {

namespace detail {

// A timeline: items placed at start times, driven by the sequence's own position.
class SequenceCore : public TweenCore {
public:
  struct Item {
    float Start = 0;
    std::shared_ptr<TweenCore> Child;  // a tween or sequence, or
    std::function<void()> Callback;    // a callback, or neither: an interval
    float Interval = 0;
    bool Fired = false;
    float End() const { return Start + (Child ? Child->Span() : Interval); }
  };

  SequenceCore() { SetEase(Ease::Linear); }

  // Worked out anew on each call, because a child's delay or a nested sequence's items may change
  // after it was added. A child placed at 0.5 with delay 0.1 and duration 0.2 ends at 0.8.
  float Duration() const override {
    float end = 0;
    for (auto& item : _items) end = std::max(end, item.End());
    return end;
  }

  void Add(float start, std::shared_ptr<TweenCore> child, std::function<void()> callback, float interval) {
    if (child) {
      // The parent chain is walked upwards from this sequence; a loop in it would make Duration()
      // recurse without end.
      MF_ASSERT(!IsAncestorOrSelf(child.get()), "a sequence cannot hold itself or a sequence that holds it");
      MF_ASSERT(!child->Parent(), "a tween can be in one sequence only");
      child->SetParent(this);
    }
    Item item;
    item.Start = std::isfinite(start) ? std::max(start, 0.f) : 0.f;
    item.Child = std::move(child);
    item.Callback = std::move(callback);
    item.Interval = std::isfinite(interval) ? std::max(interval, 0.f) : 0.f;
    // Taken after the clamp, so a Join that follows an Insert at a negative time starts at 0.
    _lastStart = item.Start;
    _items.push_back(std::move(item));
    _orderDirty = true;
  }

  float LastStart() const { return _lastStart; }

  // The manager drops parented children from its list without releasing them, so their callbacks
  // are freed here, those in nested sequences included.
  void Release() override {
    TweenCore::Release();
    for (auto& item : _items)
      if (item.Child) item.Child->Release();
    _items.clear();
    _order.clear();
  }

protected:
  void Apply(float position) override { Play(position); }
  void ApplyEnd() override { Play(Duration()); }
  void OnKilled() override {
    for (auto& item : _items)
      if (item.Child) item.Child->Kill(false);
  }

private:
  // Brings every item that has begun to `position`, in start order (insertion order for
  // equal starts), so a callback sees the tweens placed before it already done.
  void Play(float position) {
    if (_orderDirty) {
      // Indices are sorted, not the items, which keep their insertion order. Items added during
      // play leave _order alone until the next call.
      _order.resize(_items.size());
      std::iota(_order.begin(), _order.end(), size_t{0});
      std::stable_sort(_order.begin(), _order.end(),
                       [this](size_t a, size_t b) { return _items[a].Start < _items[b].Start; });
      _orderDirty = false;
    }
    size_t count = _order.size();  // items added by callbacks start next step
    for (size_t k = 0; k < count; ++k) {
      size_t index = _order[k];
      float start = _items[index].Start;
      if (start > position) break;
      if (auto* child = _items[index].Child.get()) {
        // Hands the child its own elapsed time, delay included: at position 0.9 a child placed at
        // 0.5 gets 0.4. A finished child ignores the call.
        child->GoTo(position - start);
      } else if (_items[index].Callback && !_items[index].Fired) {
        // Marked before the call: a callback that completes this sequence re-enters Play, which
        // would otherwise run it again.
        _items[index].Fired = true;
        auto callback = _items[index].Callback;  // the list may grow while it runs
        callback();
      }
      // A child or callback may have killed or completed the sequence; the later items must then
      // stay untouched.
      if (!Active()) return;
    }
  }

  std::vector<Item> _items;
  std::vector<size_t> _order;
  bool _orderDirty = false;
  float _lastStart = 0;
};

}  // namespace detail

namespace {
std::shared_ptr<detail::TweenCore> CoreOf(const Tween& t) {
  MF_ASSERT(t.Core(), "add tweens made by Tweens:: to a sequence, not empty handles");
  return t.Core();
}
std::shared_ptr<detail::TweenCore> CoreOf(const Sequence& s) {
  MF_ASSERT(s.Core(), "add sequences made by Sequence::Create()");
  return s.Core();
}
}  // namespace

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Get().Add(core);
  return Sequence(std::move(core));
}

// The start time is fixed by this call: a delay set afterwards on an earlier child does not move
// the items placed behind it.
Sequence& Sequence::Append(const Tween& tween) {
  if (_core) _core->Add(_core->Duration(), CoreOf(tween), nullptr, 0);
  return *this;
}
Sequence& Sequence::Append(const Sequence& sequence) {
  if (_core) _core->Add(_core->Duration(), CoreOf(sequence), nullptr, 0);
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  if (_core) _core->Add(_core->LastStart(), CoreOf(tween), nullptr, 0);
  return *this;
}
Sequence& Sequence::Join(const Sequence& sequence) {
  if (_core) _core->Add(_core->LastStart(), CoreOf(sequence), nullptr, 0);
  return *this;
}
Sequence& Sequence::Insert(float time, const Tween& tween) {
  if (_core) _core->Add(time, CoreOf(tween), nullptr, 0);
  return *this;
}
Sequence& Sequence::Insert(float time, const Sequence& sequence) {
  if (_core) _core->Add(time, CoreOf(sequence), nullptr, 0);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (_core) _core->Add(_core->Duration(), nullptr, nullptr, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (_core) _core->Add(_core->Duration(), nullptr, std::move(callback), 0);
  return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
  if (_core) _core->Add(time, nullptr, std::move(callback), 0);
  return *this;
}

float Sequence::Duration() const { return _core ? _core->Duration() : 0.f; }
bool Sequence::IsActive() const { return _core && _core->Active(); }
void Sequence::Kill(bool complete) {
  if (_core) _core->Kill(complete);
}
float Sequence::Elapsed() const { return _core ? _core->Elapsed() : 0.f; }

Sequence& Sequence::SetDelay(float seconds) {
  if (_core) _core->SetDelay(seconds);
  return *this;
}
Sequence& Sequence::OnUpdate(std::function<void()> callback) {
  if (_core) _core->SetOnUpdate(std::move(callback));
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> callback) {
  if (_core) _core->SetOnComplete(std::move(callback));
  return *this;
}
Sequence& Sequence::SetLink(const Object& object) {
  if (_core) _core->SetLink(object.LifeToken());
  return *this;
}
Sequence& Sequence::SetRealTime(bool realTime) {
  if (_core) _core->SetRealTime(realTime);
  return *this;
}

}  // namespace mf
