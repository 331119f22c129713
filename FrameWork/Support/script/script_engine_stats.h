// The engine's counters (CADREL_ENGINE_STATS=1): how many statements ran,
// how many of them on register code, on bound forms and on the executor's
// operation lists, and which statements were left to the executor most
// often. Printed to stderr when the process ends. With the switch off each
// counting place costs one test of a flag read once.
#pragma once
#include <cstdint>

class script;

namespace sl_engine_stats {

// The switch: CADREL_ENGINE_STATS set and not "0" (read once).
bool on();

// A statement started on register code: on the machine's own instructions,
// or (form) through the bound form a register instruction runs.
void count_register(script& object, int statement, bool form);
// A statement started on the executor (its statement loop).
void count_executor(script& object, int statement);
// The executor's evaluation of the statement it runs was answered by a
// bound form instead of the operation list.
void count_bound_evaluation();

// The figures so far, for the report and the tests.
struct totals_s {
  uint64_t run = 0;
  uint64_t registers = 0;
  uint64_t register_forms = 0;
  uint64_t executor = 0;
  uint64_t executor_bound = 0;
};
totals_s totals();

}  // namespace sl_engine_stats
