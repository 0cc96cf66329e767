#pragma once

namespace mf {

// What a null service says, once, in the log the first time it stands in for a part that
// is not connected.
class NotConnected {
public:
  explicit NotConnected(const char* line) : _line(line) {}
  void Say();

private:
  const char* _line;
  bool _said = false;
};

}  // namespace mf
