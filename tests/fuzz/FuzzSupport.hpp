#pragma once
// Shared by the fuzz harnesses: a private scratch folder and a quiet log.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/Log.hpp"

namespace mf::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// One folder per process, made once, in memory where the system has /dev/shm (the store's
// syncs and the files written per input would otherwise set the pace); the harness clears
// what it writes.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    auto path = base / ("mintfall-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Scratch(), ignored);
    });
    return path;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Warnings are the expected answer to bad input; printing each would drown the fuzzer's output.
inline void QuietLog() {
  static bool done = [] {
    Log::SetSink([](LogLevel, std::string_view) {});
    return true;
  }();
  (void)done;
}

}  // namespace mf::fuzz
