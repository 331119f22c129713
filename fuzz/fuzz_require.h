// The harnesses' invariant check: a broken one aborts with its line, so the
// fuzzer keeps the input that broke it.
#pragma once
#include <cstdio>
#include <cstdlib>

inline void fuzz_fail_at(int line) {
  std::fprintf(stderr, "invariant broken at line %d\n", line);
  std::abort();
}

#define require(condition)                    \
  do {                                        \
    if (!(condition)) fuzz_fail_at(__LINE__); \
  } while (0)
