#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace mf {

namespace detail {
class SequenceCore;
}

// A timeline of tweens and callbacks, itself played like a tween (it can be nested in
// another sequence). The sequence owns what it holds: a tween added to it is no longer
// updated on its own, it follows the sequence's clock (its own SetRealTime is ignored, its
// delay counts inside the sequence). An empty sequence completes on the next tween update.
//
//   auto s = Sequence::Create();
//   s.Append(Tweens::LocalMove(t, up, 0.2f)).Join(Tweens::Scale(t, 1.2f, 0.2f))
//    .AppendInterval(0.1f).AppendCallback([this] { Land(); })
//    .Append(Tweens::LocalMove(t, down, 0.2f)).OnComplete([this] { Done(); });
//
// Placement: Append puts an item at the current end (Duration()); Join at the start of the
// item added last (tween, callback or interval); Insert at an absolute time. Items at the
// same time run in the order they were added. Tweens must be added before they first update,
// that is in the frame they are made.
class Sequence {
public:
  Sequence() = default;  // empty handle; use Create()
  static Sequence Create();

  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence);
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence);
  Sequence& Insert(float time, const Tween& tween);
  Sequence& Insert(float time, const Sequence& sequence);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float time, std::function<void()> callback);

  // Time from the sequence's start (after its delay) to its last item's end.
  float Duration() const;
  bool IsActive() const;
  // Stops where it is, the tweens in it too; `complete` first plays everything to the end
  // (every remaining callback runs, every tween takes its end value).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  float Elapsed() const;

  Sequence& SetDelay(float seconds);
  Sequence& OnUpdate(std::function<void()> callback);
  Sequence& OnComplete(std::function<void()> callback);
  Sequence& SetLink(const Object& object);
  Sequence& SetRealTime(bool realTime = true);

  const std::shared_ptr<detail::SequenceCore>& Core() const { return _core; }
  bool operator==(const Sequence& other) const { return _core == other._core; }

private:
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : _core(std::move(core)) {}
  std::shared_ptr<detail::SequenceCore> _core;
};

}  // namespace mf
