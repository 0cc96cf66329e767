/*
 * Keeps one output file in a function-local static and appends one JSON line to it per event.
 * Parsing the command line just stores the path; OpenRequested must follow it to open the file,
 * and Event then writes until Close. The handle is shared without a lock.
 */
#include "engine/platform/Trace.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/platform/CommandLine.hpp"
#include "engine/time/Clock.hpp"

namespace mf {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Built on first use and destroyed at normal exit, which closes a file that is still open;
// unique_ptr skips the deleter on null.
std::unique_ptr<std::FILE, FileCloser>& File() {
  static std::unique_ptr<std::FILE, FileCloser> file;
  return file;
}

std::string& RequestedPath() {
  static std::string path;
  return path;
}

}  // namespace

void Trace::AddOptions(CommandLine& line) {
  line.Add(CommandLine::Option{"--trace", "FILE", "write what the game does to FILE, one JSON object per line",
                               CommandLine::Arity::Required, false,
                               [](std::optional<std::string_view> value) -> std::string {
                                 if (!value || value->empty()) return "needs a file name";
                                 RequestedPath() = std::string(*value);
                                 return "";
                               }});
}

std::string Trace::OpenRequested() {
  if (RequestedPath().empty()) return "";
  std::string problem = Open(RequestedPath());
  return problem.empty() ? "" : "--trace: " + problem;
}

// The old trace is closed first, so after a failed open no trace is running and Event does
// nothing.
std::string Trace::Open(const std::string& path) {
  Close();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return "cannot write '" + path + "' (" + std::strerror(errno) + ")";
  File().reset(f);
  return "";
}

void Trace::Close() { File().reset(); }

bool Trace::IsOpen() { return File() != nullptr; }

void Trace::Event(std::string_view kind, const nlohmann::json& fields) {
  std::FILE* f = File().get();
  if (!f) return;
  // ordered_json keeps insertion order, so these three lead the line. Time is rounded to
  // microseconds: 1.23456789 becomes 1.234568. A field with one of these names replaces the value
  // in place.
  nlohmann::ordered_json line = {{"frame", Time::FrameCount()}, {"time", std::round(Time::GameTime() * 1e6) / 1e6}, {"event", kind}};
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = nlohmann::ordered_json(it.value());
  // Bad UTF-8 in a name must not end the run: it is written replaced.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fputs(text.c_str(), f);
  std::fputc('\n', f);
  // Each line reaches the file at once, so a run that is killed still leaves its trace.
  std::fflush(f);
}

}  // namespace mf
