// What mixing costs: 16 looping voices mixed by SDL2_mixer on the disk driver (written to
// /dev/null, paced in real time like a sound card), as the share of one core the process
// spends while it plays. The device runs at the backend's rate (44.1 kHz stereo).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/SdlAudioBackend.hpp"

using namespace mf;

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_Mix16Voices(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<int16_t> samples(48000);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  AudioClipPtr clip = AudioClip::FromSamples("tone", 48000, 1, samples);
  const int voices = static_cast<int>(state.range(0));
  for (int v = 1; v <= voices; ++v) backend->Start(static_cast<VoiceId>(v), clip, true, 0.5f);
  double busy = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    busy += CpuSeconds() - cpu0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  backend->StopAll();
  state.counters["cpu_percent_of_one_core"] = 100.0 * busy / wall;
}

}  // namespace

BENCHMARK(BM_Mix16Voices)->Arg(16)->Iterations(2)->Unit(benchmark::kMillisecond);
