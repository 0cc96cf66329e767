#pragma once
#include <string>
#include <vector>

#include "engine/platform/Log.hpp"

namespace mf {

// Collects log lines while alive (tests); the previous sink is restored on destruction.
class LogCapture {
public:
  struct Line {
    LogLevel Level;
    std::string Text;  // the message without program name or level
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return _lines; }
  size_t Count(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { _lines.clear(); }

private:
  std::vector<Line> _lines;
  Log::Sink _previous;
};

}  // namespace mf
