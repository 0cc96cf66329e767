// Writes the game's sound clips as 22050 Hz mono 16-bit WAV files and its songs as OGG Vorbis:
//   gen_audio <folder>
// The recipes are code so a sound can be tuned and regenerated; the output is deterministic.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/gen_audio/OggWriter.hpp"
#include "tools/gen_audio/SoundBuffer.hpp"

using namespace mf;

namespace {

// [SECTION] Small pieces

// Two coins touching: a bright inharmonic ping over a tiny tick.
SoundBuffer CoinClick(double hz, uint32_t seed) {
  SoundBuffer out(0.14);
  const double ratios[] = {1.0, 1.47, 2.09};
  const double gains[] = {1.0, 0.55, 0.3};
  for (int p = 0; p < 3; ++p)
    out.Mix(Sweep([=](double) { return hz * ratios[p]; }, 0.14, 0.035 / (1 + p * 0.5)), 0,
            static_cast<float>(gains[p]));
  out.Mix(NoiseBurst(0.01, 0.002, 3000, 9000, seed), 0, 0.6f);
  return out;
}

// Glass fragments: short high bells scattered over a span.
void Tinkles(SoundBuffer& out, double from, double span, int count, uint32_t seed, float gain) {
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    double at = from + span * (static_cast<double>(i) / count) + n.Range(0, span / count);
    out.Mix(Bell(n.Range(2200, 5200), 0.25, 0.7f), at, gain * static_cast<float>(n.Range(0.4, 1.0)));
  }
}

// Dry cracks: a run of sharp band-limited clicks.
void Cracks(SoundBuffer& out, double from, double span, int count, double low, double high, uint32_t seed, float gain) {
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    double at = from + n.Range(0, span);
    out.Mix(NoiseBurst(0.04, n.Range(0.004, 0.012), low, high, seed * 31 + static_cast<uint32_t>(i)), at,
            gain * static_cast<float>(n.Range(0.5, 1.0)));
  }
}

SoundBuffer Thump(double fromHz, double toHz, double seconds, double decay) {
  return Sweep([=](double t) { return toHz + (fromHz - toHz) * std::exp(-t / 0.04); }, seconds, decay);
}

// [SECTION] Effects

SoundBuffer Tap(double hz) {
  SoundBuffer out(0.12);
  out.Mix(Thump(hz, hz * 0.65, 0.12, 0.03), 0);
  out.Mix(Sweep([=](double) { return hz * 2; }, 0.12, 0.012), 0, 0.25f);
  return out;
}

SoundBuffer ButtonClick() {
  SoundBuffer out(0.06);
  out.Mix(Sweep([](double) { return 1600.0; }, 0.06, 0.012), 0);
  out.Mix(NoiseBurst(0.01, 0.0015, 3500, 9000, 7), 0, 0.4f);
  return out;
}

// An evolution, pitched by the coin it makes: a rising arpeggio of bells from `root`, a soft
// low body under its first note and a glassy shimmer over its tail, all under one envelope.
// Higher coins sound higher and a little brighter; the second variant spreads its chord wider.
SoundBuffer EvolveLayered(int root, int variant, uint32_t seed) {
  SoundBuffer out(1.2);
  const std::vector<int> steps = variant == 0 ? std::vector<int>{0, 4, 7, 12} : std::vector<int>{0, 7, 12, 16};
  const float brightness = 0.35f + 0.02f * static_cast<float>(root - 67);
  for (size_t i = 0; i < steps.size(); ++i)
    out.Mix(Bell(MidiToHz(root + steps[i]), 0.9, brightness), 0.055 * static_cast<double>(i),
            0.6f + 0.12f * static_cast<float>(i));
  const double body = MidiToHz(root - 24);
  out.Mix(Sweep([=](double t) { return body * (1.0 + 0.25 * std::exp(-t / 0.03)); }, 0.5, 0.12), 0, 0.45f);
  SoundBuffer shimmer = NoiseBurst(0.7, 0.25, 5000, 9500, seed);
  out.Mix(shimmer, 0.12, 0.12f);
  out.Reverb(0.22f, 0.6f);
  out.FadeOut(0.35);
  return out;
}

SoundBuffer Merge() {
  SoundBuffer out(0.55);
  out.Mix(Sweep([](double t) { return 300 + 500 * std::min(1.0, t / 0.12); }, 0.3, 0.08), 0, 0.8f);
  out.Mix(Bell(MidiToHz(79), 0.45, 0.4f), 0.1, 0.6f);  // G5 lands on top
  out.Reverb(0.15f, 0.5f);
  return out;
}

SoundBuffer GoalComplete() {
  SoundBuffer out(1.0);
  out.Mix(Bell(MidiToHz(81), 0.8, 0.5f), 0, 0.8f);      // A5
  out.Mix(Bell(MidiToHz(88), 0.85, 0.5f), 0.09, 0.9f);  // E6
  out.Mix(Bell(MidiToHz(96), 0.6, 0.3f), 0.16, 0.25f);  // C7 shimmer
  out.Reverb(0.25f, 0.65f);
  return out;
}

SoundBuffer IceCrack(uint32_t seed, double pingHz) {
  SoundBuffer out(0.32);
  Cracks(out, 0, 0.14, 8, 2000, 6000, seed, 0.8f);
  out.Mix(Bell(pingHz, 0.25, 0.6f), 0.02, 0.3f);
  return out;
}

SoundBuffer IceBreak() {
  SoundBuffer out(0.75);
  out.Mix(NoiseBurst(0.5, 0.09, 1200, 8000, 21), 0, 0.9f);
  Cracks(out, 0, 0.08, 6, 1500, 5000, 22, 0.6f);
  Tinkles(out, 0.04, 0.4, 12, 23, 0.5f);
  out.Reverb(0.15f, 0.5f);
  return out;
}

SoundBuffer LockBreak() {
  SoundBuffer out(0.65);
  const double partials[] = {520, 1210, 1830, 2650};
  for (int i = 0; i < 4; ++i)
    out.Mix(Sweep([=](double) { return partials[i]; }, 0.6, 0.18 / (1 + i * 0.6)), 0, 0.6f / (1 + i * 0.4f));
  out.Mix(NoiseBurst(0.08, 0.015, 200, 2500, 31), 0, 0.7f);
  out.Mix(Bell(1900, 0.4, 0.6f), 0.08, 0.35f);  // the shackle's second clink
  return out;
}

SoundBuffer BarrelBreak() {
  SoundBuffer out(0.5);
  out.Mix(Thump(130, 70, 0.4, 0.12), 0, 0.9f);
  out.Mix(NoiseBurst(0.2, 0.05, 300, 1200, 41), 0, 0.6f);
  Cracks(out, 0.01, 0.15, 5, 800, 3000, 42, 0.45f);
  return out;
}

SoundBuffer WoodBreak(uint32_t seed, double thumpHz) {
  SoundBuffer out(0.45);
  out.Mix(Thump(thumpHz, thumpHz * 0.65, 0.3, 0.07), 0, 0.6f);
  Cracks(out, 0, 0.2, 6, 1000, 3200, seed, 0.8f);
  return out;
}

SoundBuffer CrystalEscape() {
  SoundBuffer out(1.0);
  const int run[] = {81, 84, 86, 88, 91, 93, 96, 98};  // A major pentatonic, upwards
  for (int i = 0; i < 8; ++i) out.Mix(Bell(MidiToHz(run[i]), 0.45, 0.6f), 0.045 * i, 0.35f + 0.05f * i);
  SoundBuffer air = NoiseBurst(0.6, 0.25, 4000, 9000, 61);
  out.Mix(air, 0, 0.12f);
  out.Reverb(0.3f, 0.7f);
  return out;
}

SoundBuffer HammerHit() {
  SoundBuffer out(0.7);
  out.Mix(Thump(95, 45, 0.5, 0.16), 0, 1.0f);
  out.Mix(NoiseBurst(0.06, 0.01, 400, 5000, 71), 0, 0.7f);
  out.Mix(Sweep([](double) { return 700.0; }, 0.6, 0.12), 0, 0.25f);
  out.Mix(Sweep([](double) { return 1650.0; }, 0.6, 0.07), 0, 0.15f);
  return out;
}

SoundBuffer BoosterCoin() {
  SoundBuffer out(0.8);
  out.Mix(Bell(MidiToHz(88), 0.15, 0.6f), 0, 0.5f);     // grace note E6
  out.Mix(Bell(MidiToHz(95), 0.65, 0.6f), 0.06, 0.9f);  // B6
  out.Mix(Bell(MidiToHz(100), 0.5, 0.4f), 0.06, 0.3f);  // E7 on top
  out.Reverb(0.2f, 0.6f);
  return out;
}

// Noise through a band-pass whose centre follows `centreAt(x)` (x from 0 to 1), under a swell
// that peaks at `peakAt`.
SoundBuffer SweptNoise(double seconds, const std::function<double(double)>& centreAt, double peakAt, uint32_t seed) {
  SoundBuffer noise = NoiseBurst(seconds, 100, 20, 10000, seed);
  SoundBuffer out(seconds);
  double low = 0, band = 0;
  for (size_t i = 0; i < out.Size(); ++i) {
    double x = static_cast<double>(i) / static_cast<double>(out.Size());
    double f = 2 * std::sin(M_PI * centreAt(x) / SoundBuffer::Rate);
    double high = noise[i] - low - 0.6 * band;
    band += f * high;
    low += f * band;
    double swell = x < peakAt ? std::sin(0.5 * M_PI * x / peakAt) : std::cos(0.5 * M_PI * (x - peakAt) / (1 - peakAt));
    out[i] = static_cast<float>(band * swell * swell);
  }
  return out;
}

SoundBuffer MergeAllWhoosh() {
  SoundBuffer out = SweptNoise(
      0.95, [](double x) { return 300 + 2700 * std::sin(M_PI * std::min(1.0, x * 1.2)); }, 0.5, 81);
  Tinkles(out, 0.6, 0.25, 5, 82, 0.25f);
  return out;
}

// The hammer leaving: a soft falling swish.
SoundBuffer HammerFade() {
  return SweptNoise(
      0.45, [](double x) { return 2600 * std::pow(0.15, x) + 300; }, 0.2, 91);
}

SoundBuffer VictoryJingle() {
  SoundBuffer out(2.2);
  const double step = 0.16;
  const int run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    out.Mix(Bell(MidiToHz(run[i]), 0.6, 0.45f), step * i, 0.7f);
    out.Mix(Pluck(MidiToHz(run[i] - 12), 0.5, 90 + static_cast<uint32_t>(i), 0.4f), step * i, 0.35f);
  }
  const int chord[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    out.Mix(Bell(MidiToHz(chord[i]), 1.4, 0.4f), step * 4.5, 0.45f);
    out.Mix(Pad(MidiToHz(chord[i] - 12), 0.8, 0.05, 0.6), step * 4.5, 0.18f);
  }
  out.Reverb(0.25f, 0.7f);
  return out;
}

SoundBuffer DefeatSting() {
  SoundBuffer out(1.7);
  const int notes[] = {67, 63, 60};  // G4 Eb4 C4: down into minor
  const double starts[] = {0, 0.28, 0.56};
  const double lengths[] = {0.25, 0.25, 0.7};
  for (int i = 0; i < 3; ++i) {
    out.Mix(Pad(MidiToHz(notes[i]), lengths[i], 0.02, 0.35), starts[i], 0.5f);
    out.Mix(Pluck(MidiToHz(notes[i] - 12), 0.6, 100 + static_cast<uint32_t>(i), 0.6f), starts[i], 0.4f);
  }
  out.LowPass(2500);
  out.Reverb(0.25f, 0.6f);
  return out;
}

// [SECTION] Music

struct Note {
  double Beat;
  int Midi;
  double Beats;
};

// Eight bars of a song: one chord per bar (close voicing around C4) and the tune over them
// (beats counted from the section's start).
struct Section {
  std::vector<std::vector<int>> Chords;
  std::vector<Note> Melody;
};

// What each pass through a section adds: its melody an octave up or not at all, and how
// much of the kit plays.
struct Pass {
  int SectionIndex;
  int MelodyShift;  // semitones; -100 leaves the tune out
  int Kit;          // 0 none, 1 kick and soft hat, 2 with the shaker
};

struct Song {
  double Bpm;
  std::vector<Section> Sections;
  std::vector<Pass> Form;
  int ArpPerBeat;
  std::vector<int> ArpPattern;  // indices into the chord tones plus the root an octave up
  bool WalkingBass;
  bool PluckMelody;
  float PadGain, ArpGain, BassGain, MelodyGain, KitGain;
  uint32_t Seed;
};

// A round, soft bass note: a sine with a touch of its octave.
SoundBuffer Bass(double hz, double seconds) {
  SoundBuffer out(seconds);
  out.Mix(Sweep([=](double) { return hz; }, seconds, seconds * 0.45), 0);
  out.Mix(Sweep([=](double) { return 2 * hz; }, seconds, seconds * 0.2), 0, 0.3f);
  return out;
}

// The light kit: a soft low kick, a closed hat and a shaker, all short and quiet.
SoundBuffer SoftKick() { return Thump(110, 48, 0.35, 0.09); }
SoundBuffer SoftHat(uint32_t seed) { return NoiseBurst(0.06, 0.012, 6000, 10000, seed); }
SoundBuffer Shaker(uint32_t seed) { return NoiseBurst(0.08, 0.025, 4000, 8000, seed); }

// A tune made from a section's chords, for the contrasting sections: it steps between
// chord tones an octave and more above the pad, on a fixed rhythm per bar.
std::vector<Note> ChordTune(const std::vector<std::vector<int>>& chords, uint32_t seed, int octaveUp) {
  static const std::vector<std::vector<double>> rhythms = {
      {0, 1, 2, 3}, {0, 1.5, 2, 3}, {0, 2, 3}, {0, 0.5, 1, 2}, {0, 1, 2.5, 3}, {0, 3}};
  Noise n(seed);
  std::vector<Note> tune;
  int last = chords.front()[2] + octaveUp;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const auto& rhythm = rhythms[static_cast<size_t>(n.Range(0, 5.999))];
    std::vector<int> tones;
    for (int t : chords[bar]) tones.push_back(t + octaveUp);
    for (int t : chords[bar]) tones.push_back(t + octaveUp + 12);
    for (size_t i = 0; i < rhythm.size(); ++i) {
      // The nearest chord tone to the last note, nudged up or down: a singable line.
      int best = tones.front();
      for (int t : tones)
        if (std::abs(t - last) < std::abs(best - last) && t != last) best = t;
      if (n.Next() > 0.4f) {
        for (int t : tones)
          if (t > best && t - best <= 5) {
            best = t;
            break;
          }
      }
      best = std::clamp(best, 67, 86);
      const double next = i + 1 < rhythm.size() ? rhythm[i + 1] : 4.0;
      tune.push_back({4.0 * static_cast<double>(bar) + rhythm[i], best, next - rhythm[i]});
      last = best;
    }
  }
  return tune;
}

SoundBuffer RenderSong(const Song& song) {
  const double beat = 60.0 / song.Bpm;
  const double bar = beat * 4;
  size_t bars = 0;
  for (const Pass& pass : song.Form) bars += song.Sections[static_cast<size_t>(pass.SectionIndex)].Chords.size();
  // A bar of silence at the end lets the last chord and the room ring out.
  SoundBuffer out(bar * static_cast<double>(bars + 1));
  Noise feel(song.Seed);
  double start = 0;
  uint32_t hit = 0;
  for (const Pass& pass : song.Form) {
    const Section& section = song.Sections[static_cast<size_t>(pass.SectionIndex)];
    for (size_t b = 0; b < section.Chords.size(); ++b) {
      const auto& chord = section.Chords[b];
      const double at = start + bar * static_cast<double>(b);
      for (int tone : chord) out.Mix(Pad(MidiToHz(tone), bar, 0.35, 0.9), at, song.PadGain);
      const int root = chord[0] - 24;
      for (int k = 0; k < 4; ++k) {
        if (!song.WalkingBass && k % 2 == 1) continue;
        int note = song.WalkingBass && k % 2 == 1 ? root + 7 : root;
        out.Mix(Bass(MidiToHz(note), beat * 2), at + beat * k, song.BassGain * (k == 0 ? 1.f : 0.8f));
      }
      std::vector<int> tones = chord;
      tones.push_back(chord[0] + 12);
      const int steps = 4 * song.ArpPerBeat;
      for (int s = 0; s < steps; ++s) {
        int tone =
            tones[static_cast<size_t>(song.ArpPattern[static_cast<size_t>(s) % song.ArpPattern.size()]) % tones.size()];
        float accent = (s % song.ArpPerBeat == 0 ? 1.f : 0.75f) * static_cast<float>(feel.Range(0.85, 1.0));
        out.Mix(Pluck(MidiToHz(tone + 12), 1.2, song.Seed * 7 + hit++, 0.45f), at + beat * s / song.ArpPerBeat,
                song.ArpGain * accent);
      }
      if (pass.Kit > 0) {
        for (int k = 0; k < 4; k += 2) out.Mix(SoftKick(), at + beat * k, song.KitGain * (k == 0 ? 1.f : 0.7f));
        for (int k = 0; k < 4; ++k)
          out.Mix(SoftHat(song.Seed * 131 + hit++), at + beat * (k + 0.5), song.KitGain * 0.35f);
        if (pass.Kit > 1)
          for (int k = 0; k < 16; ++k)
            out.Mix(Shaker(song.Seed * 17 + hit++), at + beat * k / 4.0,
                    song.KitGain * (k % 4 == 2 ? 0.22f : 0.12f) * static_cast<float>(feel.Range(0.7, 1.0)));
      }
    }
    if (pass.MelodyShift > -100)
      for (const Note& n : section.Melody) {
        double seconds = n.Beats * beat;
        const int midi = n.Midi + pass.MelodyShift;
        SoundBuffer voice =
            song.PluckMelody ? Pluck(MidiToHz(midi), seconds + 1.0, song.Seed + hit++, 0.2f)
                             : Bell(MidiToHz(midi), std::max(1.2, seconds * 1.6), 0.3f);
        out.Mix(voice, start + n.Beat * beat, song.MelodyGain);
      }
    start += bar * static_cast<double>(section.Chords.size());
  }
  out.LowPass(5000);  // keeps the plucks' picks soft
  out.HighPass(30);
  out.Reverb(0.28f, 0.75f);
  out.FadeOut(bar * 0.75);
  out.Normalize(0.5f);  // music sits under the effects
  return out;
}

// C major, 84 BPM: A (I vi IV V I iii IV V), B (IV V iii vi ii V I I), form A B A' B A, 40 bars.
Song Meadow() {
  Section a{
      {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}, {52, 55, 59}, {53, 57, 60}, {55, 59, 62}},
      {{0, 76, 2},      {2, 74, 1},  {3, 72, 1},  {4, 76, 1.5}, {5.5, 72, 0.5}, {6, 69, 2},  {8, 69, 1},  {9, 72, 1},
       {10, 77, 2},     {12, 76, 1}, {13, 74, 1}, {14, 71, 2},  {16, 79, 2},    {18, 76, 1}, {19, 72, 1}, {20, 71, 1.5},
       {21.5, 76, 0.5}, {22, 79, 2}, {24, 81, 1}, {25, 79, 1},  {26, 77, 1},    {27, 76, 1}, {28, 74, 2}, {30, 71, 1}}};
  Section b{{{53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64}, {50, 53, 57}, {55, 59, 62}, {60, 64, 67}, {60, 64, 67}},
            {}};
  b.Melody = ChordTune(b.Chords, 101, 12);
  return Song{84,
              {a, b},
              {{0, 0, 0}, {1, 0, 1}, {0, 12, 1}, {1, 0, 2}, {0, 0, 1}},
              2,
              {0, 1, 2, 3, 2, 1, 2, 1},
              false,
              false,
              0.09f,
              0.16f,
              0.3f,
              0.3f,
              0.22f,
              1};
}

// F major, 96 BPM with a walking bass: A (I vi IV V I iii IV V), B (ii V iii vi IV V I V),
// form A B A B' A, 40 bars.
Song Breeze() {
  Section a{
      {{53, 57, 60}, {50, 53, 57}, {58, 62, 65}, {60, 64, 67}, {53, 57, 60}, {57, 60, 64}, {58, 62, 65}, {60, 64, 67}},
      {{0, 72, 1},  {1, 77, 1},  {2, 81, 2},  {4, 79, 1},  {5, 77, 1},  {6, 74, 2},  {8, 77, 1.5}, {9.5, 74, 0.5},
       {10, 70, 2}, {12, 72, 1}, {13, 76, 1}, {14, 79, 2}, {16, 81, 1}, {17, 84, 1}, {18, 81, 2},  {20, 79, 1},
       {21, 76, 1}, {22, 72, 2}, {24, 74, 1}, {25, 77, 1}, {26, 82, 2}, {28, 79, 2}, {30, 76, 2}}};
  Section b{{{55, 58, 62}, {60, 64, 67}, {57, 60, 64}, {50, 53, 57}, {58, 62, 65}, {60, 64, 67}, {53, 57, 60}, {60, 64, 67}},
            {}};
  b.Melody = ChordTune(b.Chords, 202, 12);
  return Song{96,
              {a, b},
              {{0, 0, 1}, {1, 0, 2}, {0, 0, 2}, {1, -100, 1}, {0, 12, 2}},
              4,
              {0, 1, 2, 1, 3, 1, 2, 1},
              true,
              true,
              0.07f,
              0.1f,
              0.26f,
              0.3f,
              0.2f,
              2};
}

// A minor, 72 BPM: A (i VI III VII i VI VII V), B (iv i VII III VI iv V V), form A B A B,
// 32 bars.
Song Twilight() {
  Section a{
      {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}},
      {{0, 76, 2},  {2, 72, 2},  {4, 69, 3},  {7, 72, 1},  {8, 76, 2},  {10, 79, 2}, {12, 74, 3}, {15, 71, 1}, {16, 81, 2},
       {18, 79, 1}, {19, 76, 1}, {20, 77, 2}, {22, 76, 1}, {23, 72, 1}, {24, 74, 2}, {26, 71, 2}, {28, 68, 2}, {30, 71, 2}}};
  Section b{{{50, 53, 57}, {57, 60, 64}, {55, 59, 62}, {60, 64, 67}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}, {52, 56, 59}},
            {}};
  b.Melody = ChordTune(b.Chords, 303, 12);
  return Song{72,
              {a, b},
              {{0, 0, 0}, {1, 0, 1}, {0, 12, 1}, {1, 0, 1}},
              2,
              {0, 2, 1, 3, 0, 2, 1, 2},
              false,
              false,
              0.1f,
              0.12f,
              0.3f,
              0.32f,
              0.18f,
              3};
}

struct Recipe {
  const char* Name;
  std::function<SoundBuffer()> Make;
  float Peak;
  bool IsSong;  // a song: compressed, with its own fades
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_audio FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Names are the clip ids the sound records (assets/sounds) ask for.
  const std::vector<Recipe> recipes = {
      {"stack_1", [] { return CoinClick(3100, 1); }, 0.7f, false},
      {"stack_2", [] { return CoinClick(3400, 2); }, 0.7f, false},
      {"stack_3", [] { return CoinClick(3750, 3); }, 0.7f, false},
      {"stack_4", [] { return CoinClick(2900, 4); }, 0.7f, false},
      {"tap_1", [] { return Tap(620); }, 0.7f, false},
      {"tap_2", [] { return Tap(660); }, 0.7f, false},
      {"tap_3", [] { return Tap(580); }, 0.7f, false},
      {"merge_1", Merge, 0.8f, false},
      {"mission_complete", GoalComplete, 0.8f, false},
      {"ice_crack_1", [] { return IceCrack(11, 2800); }, 0.75f, false},
      {"ice_crack_2", [] { return IceCrack(12, 3300); }, 0.75f, false},
      {"ice_break", IceBreak, 0.8f, false},
      {"lock_open", LockBreak, 0.8f, false},
      {"barrel_break", BarrelBreak, 0.85f, false},
      {"break_wood_1", [] { return WoodBreak(51, 170); }, 0.8f, false},
      {"break_wood_2", [] { return WoodBreak(52, 150); }, 0.8f, false},
      {"crystal_escape", CrystalEscape, 0.75f, false},
      {"booster_hammer", HammerHit, 0.9f, false},
      {"hammer_fade", HammerFade, 0.6f, false},
      {"booster_coin", BoosterCoin, 0.8f, false},
      {"booster_disco", MergeAllWhoosh, 0.75f, false},
      {"button_click", ButtonClick, 0.6f, false},
      {"victory", VictoryJingle, 0.8f, false},
      {"defeat", DefeatSting, 0.75f, false},
      {"song_meadow", [] { return RenderSong(Meadow()); }, 0.5f, true},
      {"song_breeze", [] { return RenderSong(Breeze()); }, 0.5f, true},
      {"song_twilight", [] { return RenderSong(Twilight()); }, 0.5f, true},
  };

  // One evolution sound per coin kind, a whole tone higher for each kind up (G4 for Coin 1).
  const int denominations[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  std::vector<std::string> evolveNames;
  for (int k = 0; k < 10; ++k)
    for (int variant = 0; variant < 2; ++variant)
      evolveNames.push_back("evolve_" + std::to_string(denominations[k]) + "_" + std::to_string(variant + 1));
  std::vector<Recipe> all = recipes;
  for (int k = 0; k < 10; ++k)
    for (int variant = 0; variant < 2; ++variant)
      all.push_back({evolveNames[static_cast<size_t>(k * 2 + variant)].c_str(),
                     [k, variant] { return EvolveLayered(67 + 2 * k, variant, static_cast<uint32_t>(90 + k * 2 + variant)); },
                     0.8f, false});

  int failures = 0;
  for (const auto& r : all) {
    SoundBuffer sound = r.Make();
    if (!r.IsSong) sound.HighPass(40);  // rumble below the speakers' reach only costs headroom
    sound.Normalize(r.Peak);
    if (!r.IsSong) sound.Declick();
    // Songs ship compressed and stream as they play; effects stay small WAV files.
    std::string path = folder + "/" + r.Name + (r.IsSong ? ".ogg" : ".wav");
    if (!(r.IsSong ? WriteOgg(sound, path) : sound.WriteWav(path))) {
      std::fprintf(stderr, "gen_audio: %s: cannot write the file\n", path.c_str());
      ++failures;
      continue;
    }
    std::printf("%-20s %6.2f s\n", r.Name, sound.Seconds());
  }
  return failures ? 1 : 0;
}
