#pragma once
#include <cstdint>
#include <string>

namespace mf {

class PreferenceStore;

// The player's comfort and accessibility choices, saved in the preference store and used
// everywhere:
//   "AnimationSpeed"  presentation speed in percent: 100, 150 or 200 (flag --animation-speed)
//   "TapToSkip"       1: a tap ends the win screen's count-up and the curtain's waits
//                     (flag --tap-to-skip on|off)
//   "ReducedMotion"   1: no shakes and no camera sway (flag --reduced-motion on|off)
//   "LargeText"       1: every interface text a quarter larger (flag --large-text on|off)
// The presentation speed shortens what the player watches; the game clock is never scaled.
class ComfortSettings {
public:
  static constexpr const char* AnimationSpeedKey = "AnimationSpeed";
  static constexpr const char* TapToSkipKey = "TapToSkip";
  static constexpr const char* ReducedMotionKey = "ReducedMotion";
  static constexpr const char* LargeTextKey = "LargeText";
  static constexpr float LargeTextScale = 1.25f;

  struct Values {
    int32_t SpeedPercent = 100;
    bool TapToSkip = false;
    bool ReducedMotion = false;
    bool LargeText = false;
    bool operator==(const Values&) const = default;
  };

  // The saved values; a speed other than 100, 150 or 200 (written by another tool) reads as
  // the nearest of them.
  static Values Load(const PreferenceStore& store);
  static void Save(PreferenceStore& store, const Values& values);
  // Makes the values the running game's: the engine's presentation speed and text scale,
  // and the switches below.
  static void Apply(const Values& values);
  static const Values& Current() { return _current; }
  static bool TapToSkip() { return _current.TapToSkip; }
  static bool ReducedMotion() { return _current.ReducedMotion; }

  // The command line's spelling of a speed: "1", "1.5" or "2" -> 100, 150, 200; 0 otherwise.
  static int32_t SpeedPercentOf(const std::string& text);

private:
  static Values _current;
};

}  // namespace mf
