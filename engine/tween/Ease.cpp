/*
 * Maps progress from 0 to 1 onto an easing curve, and converts easings to and from their names.
 * Evaluate settles the end points and leaves the open range between them to Raw, whose formulas
 * rely on that. The Names table serves both directions: EaseName searches it by kind, ParseEase by
 * name, and EaseFromJson adds error reports with the JSON position.
 */
#include "engine/tween/Ease.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/tween/JsonReadError.hpp"

namespace mf {

namespace {
constexpr float Pi = 3.14159265358979f;

struct Named {
  Ease Kind;
  std::string_view Name;
};
// The size must match the rows: with a row too few, the last entry would have an empty name, which
// ParseEase would match to an empty string.
constexpr std::array<Named, 31> Names{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
}};

// Power easings share one shape: t^n in, mirrored out, halves joined for in-out.
float PowIn(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// PowIn turned around both axes: for n = 2, t = 0.25 gives 1 - 0.75^2 = 0.4375.
float PowOut(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
float PowInOut(float t, int n) {
  // The factor 2^(n-1) brings the first half to exactly 0.5 at the middle: for n = 3, 4 * 0.125.
  // The second half starts there, at 1 - 1/2.
  return t < 0.5f ? std::pow(2.f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// Four parabolas of equal curvature that meet at height 1. As n = d * d, the first reaches 1 at t
// = 1/d; the later ones are shifted to the middle of their span and raised so that both their
// edges touch 1. For t = 0.5 the second applies: the shifted t is about -0.0455, giving 0.015625 +
// 0.75 = 0.765625.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// BackC1 sets the overshoot: OutBack peaks at about 1.1 near t = 0.58. BackC3 is one more, so that
// InBack ends at BackC3 - BackC1 = 1.
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
constexpr float BackC3 = BackC1 + 1;
// These set the wave length: 10 * t * ElasticC4 completes a turn every 0.3 of t, 20 * t *
// ElasticC5 every 0.225.
constexpr float ElasticC4 = 2 * Pi / 3;
constexpr float ElasticC5 = 2 * Pi / 4.5f;

// Expects t strictly between 0 and 1; the circular easings would take the root of a negative
// number outside that range.
float Raw(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    // At t = 0 this would give 2^-10, about 0.001, not 0. OutExpo misses 1 by as much, so both
    // need the fixed end points in Evaluate.
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return BackC3 * t * t * t - BackC1 * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + BackC3 * u * u * u + BackC1 * u * u;
    }
    case Ease::InOutBack: {
      // Each half runs its own u, from 0 to 1 and then from -1 to 0, and both give 0.5 at the
      // middle.
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((BackC2 + 1) * u - BackC2) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((BackC2 + 1) * u + BackC2) + 2) / 2;
    }
    // The offsets put the sine at -1 where the curve meets its end: at t = 1 the angle is -0.75 *
    // ElasticC4, a quarter turn back, so the result is 1.
    case Ease::InElastic: return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * ElasticC4);
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * ElasticC4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * ElasticC5)) / 2
                      : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * ElasticC5) / 2 + 1;
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator; it eases linearly.
  return t;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Lengths must agree, so a mere prefix such as "In" does not match "InSine".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

// Between the end points the Back and Elastic easings leave the range 0 to 1, so callers must not
// take the result for a clamped fraction.
float Evaluate(Ease ease, float t) {
  // Exact end points: a tween must land on its end value whatever the formula's rounding.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  return Raw(ease, t);
}

// A kind absent from the table reads as "Linear".
std::string_view EaseName(Ease ease) {
  for (auto& n : Names)
    if (n.Kind == ease) return n.Name;
  return "Linear";
}

// Ignores case, so "inoutsine" is found; an unknown name gives nullopt and leaves the reaction to
// the caller.
std::optional<Ease> ParseEase(std::string_view name) {
  for (auto& n : Names)
    if (SameIgnoringCase(n.Name, name)) return n.Kind;
  return std::nullopt;
}

Ease EaseFromJson(const nlohmann::json& json, const std::string& pointer) {
  if (!json.is_string()) throw JsonReadError(pointer, "expected an easing name such as \"InOutSine\"");
  // A reference into `json`, not a copy; get_ref needs the string check above.
  const auto& name = json.get_ref<const std::string&>();
  if (auto ease = ParseEase(name)) return *ease;
  throw JsonReadError(pointer, "unknown easing \"" + name + "\" (expected Linear or In/Out/InOut + Sine, Quad, Cubic, "
                                                            "Quart, Quint, Expo, Circ, Back, Elastic, Bounce)");
}

}  // namespace mf
