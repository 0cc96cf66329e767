#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace mf {

// The standard easing set. Content names are the enumerator names ("Linear", "InOutSine").
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Every tween that sets no easing of its own uses this one (sequences are not eased;
// punches and shakes are linear because their shape is built in).
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1] (clamped). Exactly 0 at 0 and 1 at 1 for every kind;
// Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);
// Case-insensitive; nullopt for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
// Reads a JSON string naming an easing; throws JsonReadError naming `pointer` otherwise.
Ease EaseFromJson(const nlohmann::json& json, const std::string& pointer = "");

}  // namespace mf
