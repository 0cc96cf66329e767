/*
 * Synthesises sounds sample by sample and shapes them in place. The voices each fill a new buffer
 * from formulas over t = i / Rate, then finish it with the class's own filters and fades; larger
 * sounds are built by mixing such buffers together. Noise comes from a seeded generator and filter
 * state lives only within a call, so equal arguments repeat the same signal.
 */
#include "tools/gen_audio/SoundBuffer.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace mf {

namespace {
constexpr double kTau = 6.283185307179586;
}

// A negative length gives an empty buffer, and adding 0.5 rounds to the nearest sample: 0.14 s
// becomes 3087.
SoundBuffer::SoundBuffer(double seconds) : _samples(static_cast<size_t>(std::max(0.0, seconds) * Rate + 0.5), 0.f) {}

// The buffer never grows: samples that fall before the start or past the end are dropped unless
// wrap folds them back in.
void SoundBuffer::Mix(const SoundBuffer& other, double atSeconds, float gain, bool wrap) {
  // Also protects the modulo below from dividing by zero.
  if (_samples.empty()) return;
  long start = std::lround(atSeconds * Rate);
  for (size_t i = 0; i < other.Size(); ++i) {
    long at = start + static_cast<long>(i);
    // The remainder of a negative number is negative, hence the second step: with 100 samples, -30
    // becomes 70, and 250 becomes 50.
    if (wrap) at = ((at % static_cast<long>(Size())) + static_cast<long>(Size())) % static_cast<long>(Size());
    if (at < 0 || at >= static_cast<long>(Size())) continue;
    _samples[static_cast<size_t>(at)] += other[i] * gain;
  }
}

void SoundBuffer::Scale(float gain) {
  for (float& s : _samples) s *= gain;
}

float SoundBuffer::Peak() const {
  float peak = 0;
  for (float s : _samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Silence is left alone, as there is nothing to scale and the division would be by zero.
void SoundBuffer::Normalize(float peak) {
  float now = Peak();
  if (now > 0) Scale(peak / now);
}

void SoundBuffer::Declick(double seconds) {
  // Capped at half the buffer so the two ramps never overlap. The default 0.002 s gives 44
  // samples, and the outermost sample at each end becomes 0.
  size_t n = std::min(Size() / 2, static_cast<size_t>(seconds * Rate));
  for (size_t i = 0; i < n; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(n);
    _samples[i] *= g;
    _samples[Size() - 1 - i] *= g;
  }
}

void SoundBuffer::FadeOut(double seconds) {
  size_t n = std::min(Size(), static_cast<size_t>(seconds * Rate));
  for (size_t i = 0; i < n; ++i) {
    double x = static_cast<double>(i) / static_cast<double>(n);  // 0 at the end, 1 where the fade starts
    _samples[Size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * x));
  }
}

void SoundBuffer::LowPass(double hz, bool loop) {
  // The share of the distance to the input covered in each sample: about 0.35 at 1500 Hz, and
  // closer to 1 as the cutoff rises.
  float a = static_cast<float>(1.0 - std::exp(-kTau * hz / Rate));
  float y = 0;
  // A trial pass without output leaves y as it stands at the end of the loop, so the first sample
  // carries on from the last.
  if (loop)
    for (float s : _samples) y += a * (s - y);
  for (float& s : _samples) s = y += a * (s - y);
}

void SoundBuffer::HighPass(double hz, bool loop) {
  float a = static_cast<float>(1.0 - std::exp(-kTau * hz / Rate));
  float low = 0;
  if (loop)
    for (float s : _samples) low += a * (s - low);
  // Follows the low part as LowPass does and subtracts it, which leaves the highs.
  for (float& s : _samples) {
    low += a * (s - low);
    s -= low;
  }
}

void SoundBuffer::Reverb(float wet, float roomSize, bool loop) {
  // Mutually prime delays keep the combs' echoes from lining up into a buzz.
  const size_t combDelays[] = {1116 / 2, 1188 / 2, 1277 / 2, 1356 / 2};
  const size_t allpassDelays[] = {556 / 2, 441 / 2};
  std::vector<std::vector<float>> combs, allpasses;
  for (size_t d : combDelays) combs.emplace_back(d, 0.f);
  for (size_t d : allpassDelays) allpasses.emplace_back(d, 0.f);
  std::vector<size_t> combAt(4, 0), allpassAt(2, 0);
  std::vector<float> damp(4, 0.f);
  // Runs from 0.7 to 0.98 and so stays below 1, or the echoes would never die away. The default
  // room of 0.8 gives 0.924.
  const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.f, 1.f);
  std::vector<float> out(Size(), 0.f);
  // A loop runs twice through the room so the second pass already carries the tail of the first.
  const size_t passes = loop ? 2 : 1;
  for (size_t pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < Size(); ++i) {
      // Four combs are summed, so each is fed a quarter of the input.
      float in = _samples[i] * 0.25f, sum = 0;
      for (size_t c = 0; c < 4; ++c) {
        float y = combs[c][combAt[c]];
        // Smooths what goes back into the comb, so the highs of the tail fade sooner than the
        // lows.
        damp[c] = y * 0.6f + damp[c] * 0.4f;
        combs[c][combAt[c]] = in + damp[c] * feedback;
        combAt[c] = (combAt[c] + 1) % combs[c].size();
        sum += y;
      }
      for (size_t a = 0; a < 2; ++a) {
        float buffered = allpasses[a][allpassAt[a]];
        allpasses[a][allpassAt[a]] = sum + buffered * 0.5f;
        allpassAt[a] = (allpassAt[a] + 1) % allpasses[a].size();
        sum = buffered - sum;
      }
      // The second pass overwrites the first. The samples themselves stay dry until the final
      // blend, so both passes hear the same input.
      out[i] = sum;
    }
  }
  for (size_t i = 0; i < Size(); ++i) _samples[i] = _samples[i] * (1 - wet) + out[i] * wet;
}

bool SoundBuffer::WriteWav(const std::string& path) const {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  // Writes the lowest byte first, as WAV requires, whatever the machine's own order: 22050
  // (0x5622) goes out as 22 56.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(Size() * 2);
  f.write("RIFF", 4);
  // This size leaves out the first 8 bytes of the file: the 44 byte header counts as 36, plus the
  // samples.
  put(36 + dataBytes, 4);
  f.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(Rate, 4);
  put(Rate * 2, 4);
  put(2, 2);
  put(16, 2);
  f.write("data", 4);
  put(dataBytes, 4);
  for (float s : _samples) {
    // Clamped before the conversion, since a value over full scale would otherwise wrap round to
    // the opposite sign.
    long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    put(static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
  }
  return static_cast<bool>(f);
}

// [SECTION] Voices

float Noise::Next() {
  // An xorshift step; a state of 0 would stay 0 for ever.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  // Maps the 32-bit state to -1..1: half of its range, 2147483648, gives 0.
  return static_cast<float>(_state) / 2147483648.f - 1.f;
}

// Note 69 is A at 440 Hz and twelve steps double the frequency, so 81 gives 880.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

SoundBuffer Bell(double hz, double seconds, float brightness) {
  struct Partial {
    double Ratio, Gain, Decay;
  };
  const Partial partials[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {2.76, 0.3, 0.4}, {5.4, 0.18, 0.22}, {8.93, 0.1, 0.12}};
  SoundBuffer out(seconds);
  for (const auto& p : partials) {
    double f = hz * p.Ratio;
    // Partials near half the sample rate would fold back as false tones. The limit is 9922.5 Hz: a
    // 2200 Hz bell keeps its 2.76 partial (6072 Hz) and loses the 5.4 one (11880 Hz).
    if (f > SoundBuffer::Rate * 0.45) continue;
    // Brightness leaves the fundamental alone; at 0.5 the factor for the others is exactly 1.
    double gain = p.Ratio == 1.0 ? p.Gain : p.Gain * (0.4 + 1.2 * brightness);
    double decay = seconds * 0.35 * p.Decay;
    for (size_t i = 0; i < out.Size(); ++i) {
      double t = static_cast<double>(i) / SoundBuffer::Rate;
      double attack = std::min(1.0, t / 0.002);
      out[i] += static_cast<float>(gain * attack * std::exp(-t / decay) * std::sin(kTau * f * t));
    }
  }
  out.Scale(0.5f);
  out.FadeOut(seconds * 0.3);
  return out;
}

SoundBuffer Pluck(double hz, double seconds, uint32_t seed, float damping) {
  SoundBuffer out(seconds);
  // The delay line holds one period in whole samples, 50 for 440 Hz. It needs at least two,
  // because each sample is averaged with its neighbour.
  size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(SoundBuffer::Rate / hz)));
  std::vector<float> line(period);
  Noise noise(seed);
  for (float& s : line) s = noise.Next();
  // A softened pick: smooth the initial burst so the attack is round, not scratchy.
  const int passes = 2 + static_cast<int>(8 * std::clamp(damping, 0.f, 1.f));
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < period; ++i) line[i] = 0.5f * (line[i] + line[(i + period - 1) % period]);
  // The string's loop keeps any offset for ever: start it centred.
  float mean = 0;
  for (float v : line) mean += v / static_cast<float>(period);
  for (float& v : line) v -= mean;
  const float decay = 0.999f - 0.012f * std::clamp(damping, 0.f, 1.f);
  size_t at = 0;
  for (size_t i = 0; i < out.Size(); ++i) {
    size_t next = (at + 1) % period;
    float y = line[at];
    line[at] = decay * 0.5f * (line[at] + line[next]);  // the string loses its highs first
    out[i] = y;
    at = next;
  }
  out.Declick(0.002);
  out.FadeOut(seconds * 0.25);
  return out;
}

SoundBuffer Pad(double hz, double seconds, double attack, double release) {
  // The release is added to the length: a 1 s note with the default release fills 1.6 s.
  SoundBuffer out(seconds + release);
  const double detune[] = {-0.0025, 0.0025};
  for (size_t i = 0; i < out.Size(); ++i) {
    double t = static_cast<double>(i) / SoundBuffer::Rate;
    double env = std::min(1.0, t / attack);
    if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
    double v = 0;
    for (double d : detune) {
      // The position within the cycle, 0 to 1; the triangle is 1 at either end and -1 in the
      // middle.
      double phase = std::fmod(hz * (1 + d) * t, 1.0);
      v += 4 * std::fabs(phase - 0.5) - 1;  // triangle
    }
    out[i] = static_cast<float>(0.5 * env * v);
  }
  out.LowPass(1500);
  return out;
}

SoundBuffer Sweep(const std::function<double(double)>& hzAt, double seconds, double decay) {
  SoundBuffer out(seconds);
  double phase = 0;
  for (size_t i = 0; i < out.Size(); ++i) {
    double t = static_cast<double>(i) / SoundBuffer::Rate;
    // Adds up cycles step by step instead of multiplying frequency by time, so a changing pitch
    // bends without jumps in the wave.
    phase += hzAt(t) / SoundBuffer::Rate;
    double attack = std::min(1.0, t / 0.003);
    out[i] = static_cast<float>(attack * std::exp(-t / decay) * std::sin(kTau * phase));
  }
  // At most 30 ms, and less for short sounds: a 0.06 s sweep fades over 0.018 s.
  out.FadeOut(std::min(0.03, seconds * 0.3));
  return out;
}

SoundBuffer NoiseBurst(double seconds, double decay, double lowHz, double highHz, uint32_t seed) {
  SoundBuffer out(seconds);
  Noise noise(seed);
  for (size_t i = 0; i < out.Size(); ++i) {
    double t = static_cast<double>(i) / SoundBuffer::Rate;
    out[i] = static_cast<float>(noise.Next() * std::exp(-t / decay));
  }
  // The two filters together leave the band between lowHz and highHz; they run before the fade so
  // that the buffer still ends at zero.
  out.HighPass(lowHz);
  out.LowPass(highHz);
  out.FadeOut(std::min(0.02, seconds * 0.3));
  return out;
}

}  // namespace mf
