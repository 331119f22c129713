// The three chains of library start-ups CadrelIDE makes, in their fixed
// order, each step given the shared record.
#pragma once
#include <cstddef>
#include <cstdint>

struct dll_control_s;

namespace ide {

struct chain_step {
  int chain;           // 1, 2 or 3
  uint32_t code;       // ORed into a failing step's result
  const char* stage;   // the progress sub-message; empty in chain 1
  int (*start)(dll_control_s* record);
};

// The steps in order.
extern const chain_step library_steps[];
extern const size_t library_step_count;

// Runs the steps of one chain: 0, or the first negative result ORed with
// its step's code (the chain ends there). Tests pass a table of their own.
int run_chain(int chain, dll_control_s* record, const chain_step* steps = library_steps,
              size_t count = library_step_count);

// The frame description chain 1 hands to the frame class set-up.
void set_chain_frame(void* frame_description);
// Told each step's progress sub-message before the step runs (chains 2 and 3).
void set_chain_stage_report(void (*report)(const char* stage));

}  // namespace ide
