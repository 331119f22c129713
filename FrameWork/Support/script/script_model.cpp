// The compiled program's tables: allocation, clearing between loads, the
// working arrays of one statement and the link between a block's braces.
#include "FrameWork/Support/script/script_model.h"

#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/global_memory.h"

namespace {

// Value types of the literal types 0 to 20 (the data-type codes less 0x10000).
constexpr uint32_t LITERAL_VALUE_TYPES[21] = {
    0,       0,       0,       0,       0x10000, 0x10000, 0x50000, 0x10000, 0x60000, 0x10000, 0x10000,
    0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x30000, 0x40000, 0x20000, 0x70000, 0x90000,
};

}  // namespace

uint32_t sl_literal_value_type(int literal_type) {
  if (literal_type < 0 || literal_type > 20) return 0;
  return LITERAL_VALUE_TYPES[literal_type];
}

namespace {

sl_program_s::working_s* new_working() {
  // Large enough to be mapped pages of its own, zero until touched.
  void* block = platform::global_alloc(sizeof(sl_program_s::working_s), true);
  if (!block) throw std::bad_alloc();
  return static_cast<sl_program_s::working_s*>(block);
}

// The loader writes a working array only up to its count and the end entry
// past it, so a statement clears no more than the last one used.
template <typename T, int N>
void clear_used(T (&entries)[N], int count) {
  std::memset(entries, 0, sizeof(T) * size_t(std::min(N, count + 1)));
}

}  // namespace

void sl_program_s::working_release::operator()(working_s* block) const { platform::global_free(block); }

sl_program_s::sl_program_s()
    : working(new_working()),
      terms(working->terms),
      descriptors(working->descriptors),
      rules(working->rules),
      data(working->data) {
  start_working();
  std::memset(braces, 0, sizeof braces);
  word[0] = 0;
}

sl_program_s::~sl_program_s() { clear(); }

int sl_program_s::allocate() {
  int result = efm.allocate("EFM", SL_EFM_CAPACITY);
  if (result >= 0) result = epm.allocate("EPM", SL_EPM_CAPACITY);
  if (result >= 0) result = esm.allocate("ESM", SL_ESM_CAPACITY);
  if (result >= 0) result = orm.allocate("ORM", SL_ORM_CAPACITY);
  if (result >= 0) result = odm.allocate("ODM", SL_ODM_CAPACITY);
  if (result >= 0) result = psm.allocate("PSM", SL_PSM_CAPACITY);
  return result < 0 ? result : 0;
}

void sl_program_s::clear() {
  // Entry 0 is the run's source pool, which the run owns.
  for (int n = 1; n < efm.count(); n++) {
    delete efm.at(n)->pool;
    efm.at(n)->pool = nullptr;
  }
  if (efm.is_allocated()) efm.clear();
  if (epm.is_allocated()) epm.clear();
  if (esm.is_allocated()) esm.clear();
  if (orm.is_allocated()) orm.clear();
  if (odm.is_allocated()) odm.clear();
  if (psm.is_allocated()) psm.clear();
  stack_depth = 0;
  depth = 0;
  function_state = 0;
  function_statement = -1;
}

void sl_program_s::reset_working() {
  clear_used(terms, term_count);
  clear_used(descriptors, descriptor_count);
  clear_operations();
  start_working();
}

void sl_program_s::start_working() {
  terms[0].type = SL_TERM_CONTROL;
  terms[0].value = 1;
  terms[0].group = terms[0].order = terms[0].level = terms[0].segment = 0xFF;
  term_count = 1;
  descriptor_count = 0;
  segment_count = 0;
}

void sl_program_s::clear_operations() {
  clear_used(rules, rule_count);
  clear_used(data, data_count);
  rule_count = 0;
  data_count = 0;
}

int script::load_close_brace(int closing, int opener) {
  sl_statement_s* open_entry = program.epm.at(opener);
  if (!open_entry || !program.epm.at(closing)) return static_cast<int>(0x80000FD9u);
  sl_term_s* control = program.esm.at(open_entry->first_term);
  if (!control || control->type != SL_TERM_CONTROL) return static_cast<int>(0x80000FD9u);
  // The top end term is "End of Top" less one.
  int top_end = control->kind_bytes[SL_CONTROL_END_OF_TOP] - 1;
  sl_term_s* end = program.esm.at(open_entry->first_term + top_end);
  if (!end) return static_cast<int>(0x80000FD9u);
  end->statement = closing;
  return 0;
}
