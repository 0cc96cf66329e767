#pragma once
#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.hpp"
#include "engine/tween/Tween.hpp"

namespace mf {

// How a rotation tween turns: Shortest slerps to the target orientation; Euler blends the
// three angles from the current ones, so a turn of 360 degrees spins once.
enum class RotateMode { Shortest, Euler };

// Makes tweens. Every tween starts at once (after its delay) on the game clock and is
// stepped by TweenManager. Each Transform shortcut is linked to the transform's GameObject
// and ends, without completing, when that object is destroyed.
class Tweens {
public:
  Tweens() = delete;

  // [SECTION] Transform shortcuts
  static Tween Move(Transform& t, const glm::vec3& worldPosition, float duration);
  static Tween LocalMove(Transform& t, const glm::vec3& localPosition, float duration);
  static Tween Scale(Transform& t, const glm::vec3& localScale, float duration);
  static Tween Scale(Transform& t, float uniformScale, float duration);
  static Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
  static Tween Rotate(Transform& t, const glm::quat& rotation, float duration);
  static Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                           RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform& t, const glm::quat& rotation, float duration);

  // [SECTION] Punches and shakes: they return the property to its start value at the end.
  // A punch swings towards `punch` and back, `vibrato` swings per second, each swing past
  // the start scaled by `elasticity` (0: never past the start, 1: as far as forwards).
  static Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.f);
  static Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.f);
  static Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                             float elasticity = 1.f);
  // A shake jumps between random offsets within `strength` (per axis), `vibrato` per
  // second; each new direction turns away from the opposite of the last by at most
  // `randomness` degrees (0: straight back and forth). `fadeOut` shrinks the offsets to 0.
  // Position shakes the local position; rotation shakes local euler angles in degrees.
  static Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                             float randomness = 90.f, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                             float randomness = 90.f, bool fadeOut = true);

  // [SECTION] Plain values
  // From the getter's value when the tween begins to `end`. Colours are vec4 (r, g, b, a);
  // quaternions slerp. Link the tween to whatever the getter and setter touch.
  template <class G, class S>
  static Tween To(G&& getter, S&& setter, float end, float duration) {
    return ToFloat(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <class G, class S>
  static Tween To(G&& getter, S&& setter, const glm::vec2& end, float duration) {
    return ToVec2(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <class G, class S>
  static Tween To(G&& getter, S&& setter, const glm::vec3& end, float duration) {
    return ToVec3(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <class G, class S>
  static Tween To(G&& getter, S&& setter, const glm::vec4& end, float duration) {
    return ToVec4(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <class G, class S>
  static Tween To(G&& getter, S&& setter, const glm::quat& end, float duration) {
    return ToQuat(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }

  // A value from `from` to `to`, handed to `onUpdate` on every update.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
  static Tween Value(const glm::vec2& from, const glm::vec2& to, float duration,
                     std::function<void(const glm::vec2&)> onUpdate);
  static Tween Value(const glm::vec3& from, const glm::vec3& to, float duration,
                     std::function<void(const glm::vec3&)> onUpdate);
  static Tween Value(const glm::vec4& from, const glm::vec4& to, float duration,
                     std::function<void(const glm::vec4&)> onUpdate);

  // [SECTION] Randomness of shakes
  // Uniform draws in [0, 1]. The platform points this at the engine's one generator at
  // start-up; until then a fixed-seed generator of our own serves (tests stay repeatable).
  static void SetRandomSource(std::function<float()> uniform01);
  static float RandomValue();

private:
  static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration);
  static Tween ToVec2(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                      const glm::vec2& end, float duration);
  static Tween ToVec3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                      const glm::vec3& end, float duration);
  static Tween ToVec4(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                      const glm::vec4& end, float duration);
  static Tween ToQuat(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                      const glm::quat& end, float duration);
};

}  // namespace mf
