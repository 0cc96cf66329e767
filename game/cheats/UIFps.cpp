#include "game/cheats/UIFps.hpp"

#include <cmath>

#include "engine/time/Clock.hpp"
#include "engine/ui/Label.hpp"

namespace mf {

std::string UIFps::TextFor(float frameSeconds) const {
  if (!(frameSeconds > 0.f) || !std::isfinite(frameSeconds)) return {};
  // A hair over the whole part, so a 1/60 s frame stored as a float still reads 60.
  const auto rate = static_cast<int64_t>(std::floor(1.0 / static_cast<double>(frameSeconds) + 1e-3));
  std::string text = _format;
  const std::string number = std::to_string(rate);
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

void UIFps::Update() {
  if (Time::FrameCount() % 5 != 0) return;
  Label* label = _text.Get();
  if (!label) return;
  // A frame of no length (the first, or a paused clock) keeps the last rate shown.
  if (std::string text = TextFor(Time::RealDeltaTime()); !text.empty()) label->SetText(std::move(text));
}

}  // namespace mf
