#pragma once
#include <stdexcept>
#include <string>

namespace mf {

// Bad content met by an engine reader (curves, easings, clips, animator controllers).
// what() reads "/json/pointer: what was expected"; content loading prefixes the file name
// and reports `file: /json/pointer: what was expected`.
class JsonReadError : public std::runtime_error {
public:
  JsonReadError(std::string pointer, std::string expected);

  const std::string& Pointer() const { return _pointer; }
  const std::string& Expected() const { return _expected; }

private:
  std::string _pointer;
  std::string _expected;
};

}  // namespace mf
