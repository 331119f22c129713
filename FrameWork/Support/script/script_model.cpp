// The compiled program's tables: allocation, clearing between loads, the
// working arrays of one statement and the link between a block's braces.
#include "FrameWork/Support/script/script_model.h"

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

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

sl_program_s::sl_program_s() {
  reset_working();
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
  std::memset(terms, 0, sizeof terms);
  std::memset(descriptors, 0, sizeof descriptors);
  std::memset(rules, 0, sizeof rules);
  std::memset(data, 0, sizeof data);
  terms[0].type = SL_TERM_CONTROL;
  terms[0].value = 1;
  terms[0].group = terms[0].order = terms[0].level = terms[0].segment = 0xFF;
  term_count = 1;
  descriptor_count = 0;
  rule_count = 0;
  data_count = 0;
  segment_count = 0;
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
