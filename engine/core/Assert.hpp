#pragma once
// Programmer errors: a failed assertion names the broken rule and a hint of the fix.
#include <cstdio>
#include <cstdlib>

#define MF_ASSERT(cond, hint)                                                              \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
                   hint);                                                                  \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)
