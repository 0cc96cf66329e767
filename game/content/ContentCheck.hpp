#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace mf {

class ContentDatabase;

// The checks `mintfall --check-content [DIR]` runs over a content folder. The records of
// this folder (settings, coin kinds, sound profiles, effects, curves, sprites) are always
// checked; other loaders join with AddCheck, called from code that runs before the check
// (a static registration in a library can be dropped by the linker, so call it from main
// or from an init function main calls). A check loads its files through the database it is
// given and throws ContentError on the first fault.
class ContentCheck {
public:
  using Check = std::function<void(ContentDatabase& db)>;

  // A second check of the same name replaces the first.
  static void AddCheck(const std::string& name, Check check);
  static void RemoveCheck(const std::string& name);
  static std::vector<std::string> Names();

  // Loads every file under `dir` (empty: the process-wide content root) into a fresh
  // database and runs every check. Throws ContentError on the first fault.
  static void Run(const std::string& dir);
  // The same checks over a database the caller prepared (say with one document replaced).
  static void RunOn(ContentDatabase& db);
};

// Prints "ok" to `out` and returns 0, or prints the first fault as
// "file: /json/pointer: what was expected" to `err` and returns 2.
int CheckContent(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace mf
