// What the register machine's instructions share (script_bound_registers*.cpp):
// the marks run_registers keeps in one word, an error logged as the
// executor logs it, and the int locals held in registers written into the
// call's frame for what reads them there (a form, a built-in given the
// variable) and read back after it.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sl_machine {

// The locals stored, a bit by register; WRITTEN, shifted by a parameter's
// register: the frame holds that parameter. With FULL, the last value is
// whole in the statement value; VALUED: there is a last value; CUT: a
// store of the statement running was cut; CLOSED: the last value was not
// a test's (whose block has just opened).
constexpr uint64_t WRITTEN = uint64_t(1) << 32;
constexpr uint64_t FULL = uint64_t(1) << 60;
constexpr uint64_t VALUED = uint64_t(1) << 61, CUT = uint64_t(1) << 62, CLOSED = uint64_t(1) << 63;

// As the executor's execute_fail: logged once at the statement, unless severe.
inline int failed_at(script& object, int statement, int code) {
  if (code >= 0 || static_cast<uint32_t>(code) >= 0xC0000000u || (code & ERROR_REPORTED)) return code;
  object.log_error(statement, code);
  return code | ERROR_REPORTED;
}

// The int locals named (a bit by register) into the frame: those stored,
// and a parameter the frame does not hold yet (once written there, a
// parameter is written again only when stored since). 0 or the pool's error.
inline int write_locals(variable_pool* pool, const int64_t* registers, uint64_t* marks, uint64_t named,
                        int parameters) {
  for (; named != 0; named &= named - 1) {
    const int p = __builtin_ctzll(named);
    if ((*marks & (uint64_t(1) << p)) == 0 && (p >= parameters || (*marks & (WRITTEN << p)) != 0)) continue;
    const int stored = pool->store_integer(p, registers[p]);
    if (stored < 0) return stored;
    if (p < parameters) *marks |= WRITTEN << p;
  }
  return 0;
}

// The same read back after what read them: a local the call cleared reads
// as never stored, which the frame now holds.
inline void read_locals(variable_pool* pool, int64_t* registers, uint64_t* marks, uint64_t named, int parameters) {
  for (; named != 0; named &= named - 1) {
    const int p = __builtin_ctzll(named);
    const vp_entry_s* local = pool->get_record(p);
    if (local == nullptr) continue;
    const uint32_t storage = local->class_word & VP_CLASS_MASK;
    if (storage == VP_CLASS_INTEGER) {
      registers[p] = local->value.integer;
      *marks |= uint64_t(1) << p;
    } else if (storage == 0) {
      registers[p] = 0;
      *marks &= ~(uint64_t(1) << p);
      if (p < parameters) *marks |= WRITTEN << p;
    }
  }
}

}  // namespace sl_machine
