/*
 * Sends a message to the installed sink or, when none is set, writes it as one line to stderr. The
 * sink and program name are process-wide and used without a lock.
 */
#include "engine/platform/Log.hpp"

#include <cstdio>

namespace mf {

namespace {
std::string g_program = "mintfall";
Log::Sink g_sink;
}  // namespace

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}

void Log::Write(LogLevel level, std::string_view message) {
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  // One write per line so lines of different sources never interleave mid-line.
  std::string line = fmt::format("{}: {}: {}\n", g_program, LevelName(level), message);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void Log::SetProgramName(std::string name) { g_program = std::move(name); }
const std::string& Log::ProgramName() { return g_program; }

Log::Sink Log::SetSink(Sink sink) {
  // Taken out before the next line overwrites it, so the caller can pass it back later.
  Sink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

}  // namespace mf
