#pragma once
#include <vector>

#include "engine/platform/HapticsBackend.hpp"

namespace mf {

// Keeps every rumble it is asked for (tests).
class HapticsRecorder : public HapticsBackend {
public:
  const char* Name() const override { return "recorder"; }
  void Play(const Rumble& rumble) override { _played.push_back(rumble); }
  const std::vector<Rumble>& Played() const { return _played; }
  void Clear() { _played.clear(); }

private:
  std::vector<Rumble> _played;
};

}  // namespace mf
