#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mf {

// A mono float signal at the generator's rate, with the few building blocks the game's
// sounds are made of. Everything is deterministic: the same recipe gives the same bytes.
class SoundBuffer {
public:
  static constexpr int Rate = 22050;

  explicit SoundBuffer(double seconds = 0);
  size_t Size() const { return _samples.size(); }
  double Seconds() const { return static_cast<double>(_samples.size()) / Rate; }
  float& operator[](size_t i) { return _samples[i]; }
  float operator[](size_t i) const { return _samples[i]; }

  // Mixes `other` in at `atSeconds`; with `wrap` the part past the end comes in at the start
  // (loops whose notes ring over the seam).
  void Mix(const SoundBuffer& other, double atSeconds, float gain = 1.f, bool wrap = false);
  void Scale(float gain);
  // Brings the loudest sample to `peak`.
  void Normalize(float peak);
  // Short linear ramps at both ends so a clip never starts or stops with a click.
  void Declick(double seconds = 0.002);
  // A smooth (raised-cosine) fade over the last `seconds`, so a voice cut at its buffer's end
  // does not click.
  void FadeOut(double seconds);
  // One-pole filters; with `loop` the filter state is settled round the seam first.
  void LowPass(double hz, bool loop = false);
  void HighPass(double hz, bool loop = false);
  // A small room: four combs and two allpasses. With `loop`, the tail wraps over the seam.
  void Reverb(float wet, float roomSize = 0.8f, bool loop = false);
  float Peak() const;

  // 16-bit PCM mono WAV; false when the file cannot be written.
  bool WriteWav(const std::string& path) const;

private:
  std::vector<float> _samples;
};

// [SECTION] Voices. Each returns a fresh buffer that starts at its attack.

// Deterministic white noise in [-1, 1].
class Noise {
public:
  explicit Noise(uint32_t seed) : _state(seed * 2654435761u + 1) {}
  float Next();
  // Uniform in [lo, hi].
  double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

private:
  uint32_t _state;
};

double MidiToHz(double midi);
// A struck bar or bell: inharmonic partials, the higher ones dying faster.
SoundBuffer Bell(double hz, double seconds, float brightness = 0.5f);
// A plucked string (Karplus-Strong); `damping` 0..1 softens the pick and shortens the ring.
SoundBuffer Pluck(double hz, double seconds, uint32_t seed, float damping = 0.3f);
// A soft held chord tone: two detuned triangles, slow attack and release.
SoundBuffer Pad(double hz, double seconds, double attack = 0.25, double release = 0.6);
// A sine whose frequency follows `hzAt(t)` under an exponential decay of `decay` seconds.
SoundBuffer Sweep(const std::function<double(double)>& hzAt, double seconds, double decay);
// Noise under an exponential decay, band-limited between `lowHz` and `highHz`.
SoundBuffer NoiseBurst(double seconds, double decay, double lowHz, double highHz, uint32_t seed);

}  // namespace mf
