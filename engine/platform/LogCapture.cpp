/*
 * Collects log messages in memory while the object lives. The constructor swaps in its own sink
 * and the destructor restores the previous one, so nested captures must end in reverse order.
 */
#include "engine/platform/LogCapture.hpp"

#include <algorithm>

namespace mf {

LogCapture::LogCapture() {
  // The sink holds this, so the object must stay at its address.
  _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

size_t LogCapture::Count(LogLevel level) const {
  return static_cast<size_t>(
      std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.Level == level; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(_lines.begin(), _lines.end(),
                     [&](const Line& l) { return l.Text.find(fragment) != std::string::npos; });
}

}  // namespace mf
