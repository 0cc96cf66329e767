/*
 * Prints the error that ended a routine nobody awaits, then aborts, as no caller is left to
 * rethrow it to.
 */
#include "engine/time/Task.hpp"

#include <cstdio>
#include <cstdlib>

namespace mf::detail {

void ReportUnhandled(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mintfall: unhandled error in a routine: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "mintfall: unhandled error in a routine\n");
  }
  std::abort();
}

}  // namespace mf::detail
