#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mf {

class CommandLine;

// A record of what the game did for machines to read (`--trace FILE`): one JSON object per
// line, {"frame": N, "time": seconds of game time, "event": kind, ...fields}. Every call is a
// no-op while no file is open, so callers trace freely. Main thread only.
class Trace {
public:
  // Registers `--trace FILE`; the file is opened by OpenRequested once the line is parsed.
  static void AddOptions(CommandLine& line);
  // Opens the file named by --trace, if one was given; "" on success, else the one line that
  // says why it cannot be written.
  static std::string OpenRequested();
  // Starts a new trace in `path` (replacing its contents); "" on success, else the reason.
  static std::string Open(const std::string& path);
  static void Close();
  static bool IsOpen();

  // Writes one line: `fields` (an object, or null for none) after frame, time and event.
  static void Event(std::string_view kind, const nlohmann::json& fields = nullptr);
};

}  // namespace mf
