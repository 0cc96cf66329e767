#pragma once
#include <stdexcept>
#include <string>

namespace mf {

// A fault in the shipped data: names the file (relative to the content root), the JSON
// pointer inside it and what was expected there. Its message is the one line the game
// prints before exiting with status 2: "coins/Coin 8.json: /EvolveTo: a coin kind id".
class ContentError : public std::runtime_error {
public:
  ContentError(std::string file, std::string pointer, std::string expected);

  const std::string& File() const { return _file; }
  // RFC 6901 pointer; empty for the whole document (printed as "/").
  const std::string& Pointer() const { return _pointer; }
  const std::string& Expected() const { return _expected; }

  static std::string Format(const std::string& file, const std::string& pointer, const std::string& expected);

private:
  std::string _file;
  std::string _pointer;
  std::string _expected;
};

}  // namespace mf
