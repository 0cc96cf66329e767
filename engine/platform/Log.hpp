#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace mf {

enum class LogLevel { Info, Warning, Error };

// One line per message on stderr: "<program>: warning: <text>". Tests swap the sink to
// capture lines (see LogCapture).
class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  template <class... A>
  static void Info(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
  }

  static void Write(LogLevel level, std::string_view message);
  // "mintfall" in the game; prefixes every line.
  static void SetProgramName(std::string name);
  static const std::string& ProgramName();
  // Replaces the stderr sink; returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  static std::string_view LevelName(LogLevel level);
};

}  // namespace mf
