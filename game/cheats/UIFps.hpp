#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Label.hpp"

namespace mf {

// The frame-rate label: every fifth frame it shows 1 / (the last frame's length), whole,
// in its format ("{0}" is the number).
class UIFps : public Component {
public:
  void SetText(Label* text) { _text = text; }
  void SetFormat(std::string format) { _format = std::move(format); }
  // The text for a frame of `frameSeconds`; empty for a frame of no length, which has no rate.
  std::string TextFor(float frameSeconds) const;

protected:
  // Every frame: on each fifth frame, the rate of the frame just ended.
  void Update() override;

private:
  ObjectRef<Label> _text;
  std::string _format = "Fps: {0}";
};

}  // namespace mf
