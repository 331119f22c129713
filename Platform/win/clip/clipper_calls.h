// The calls of the polygon back end (libqvxpolyclip.so), a module of its own so
// that only programs that combine polygon regions map Clipper and the shared
// C++ run-time it needs. Plain C types only: the module and the program may
// each carry their own copy of the C++ library.
#pragma once
#include <stddef.h>
#include <stdint.h>

extern "C" {

// A closed path of `points` points, x and y interleaved.
struct qvxclip_path {
  const int64_t* xy;
  size_t points;
};

// Receives one path of the result; nonzero stops the call, which then fails.
typedef int (*qvxclip_sink)(void* context, const int64_t* xy, size_t points);

enum qvxclip_operation { QVXCLIP_AND = 0, QVXCLIP_OR = 1, QVXCLIP_DIFF = 2, QVXCLIP_XOR = 3 };

struct qvxclip_calls {
  int version;  // QVXCLIP_VERSION
  // One path made simple (no self-crossings) under the even-odd (even_odd
  // nonzero) or the nonzero rule. 1, or 0 when the input cannot be handled.
  int (*simplify)(qvxclip_path input, int even_odd, qvxclip_sink sink, void* context);
  // Two sets of paths, each under the nonzero rule, combined. 1 or 0.
  int (*combine)(const qvxclip_path* a, size_t a_count, const qvxclip_path* b, size_t b_count, int operation,
                 qvxclip_sink sink, void* context);
};

#define QVXCLIP_VERSION 1
typedef const qvxclip_calls* (*qvxclip_entry_function)(void);
// The module's one exported symbol.
const qvxclip_calls* qvxclip_entry(void);
}
