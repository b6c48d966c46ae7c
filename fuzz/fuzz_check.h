#pragma once
// What every fuzz target shares: a quiet log, and a property that, broken, stops the run as a finding.
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace hc::fuzz {

inline void Quiet() { log::SetConsole(false); }

#define HC_FUZZ_CHECK(condition, what)                                     \
  do {                                                                     \
    if (!(condition)) {                                                    \
      std::fprintf(stderr, "property broken: %s (%s)\n", what, #condition); \
      std::abort();                                                        \
    }                                                                      \
  } while (0)

}  // namespace hc::fuzz
