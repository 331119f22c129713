// The built-in evaluation of a statement's operation list. A list made of
// only the zero rule (break, return without a value) has no value. A
// statement reached again by recursion while its first evaluation waits on a
// call is evaluated on private copies of its rules, data and terms, because
// the evaluator writes its intermediate results into them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"

namespace {

// Where a statement's run in one table ends: at the first entry of the next
// statement that has entries there, else at the table's end. The loader
// appends every statement's runs in statement order. A later statement that
// starts where this one starts has none of its own there (an empty ";" in a
// for loop's block keeps the loop's first term): this run goes on past it,
// or the copy would end before the statement's own entries and leave what
// an earlier copy wrote behind them. -1 when that statement is too far on
// to look for.
int run_end(sl_table<sl_statement_s>& statements, int statement, int32_t sl_statement_s::*first, int table_count) {
  int count = statements.count();
  const int32_t own = statements.at(statement)->*first;
  for (int n = statement + 1; n < count && n <= statement + SL_MAX_TERMS; ++n) {
    int32_t start = statements.at(n)->*first;
    if (start >= 0 && start > own) return start;
  }
  return statement + SL_MAX_TERMS < count ? -1 : table_count;
}

// How many entries of the statement's own run of table a copy holds (at
// most SL_MAX_TERMS), and how many cleared entries follow them so that the
// copy ends as the run does and nothing of an earlier copy shows behind it;
// every reader of a copy stops there.
struct run_s {
  int first = 0;
  int count = 0;
  int guard = 0;
};

template <typename T>
run_s own_run(sl_table<T>& table, int first, int end) {
  int available = table.count() - first;
  if (end >= first) available = std::min(available, end - first);
  run_s run;
  run.first = first;
  run.count = std::clamp(available, 0, SL_MAX_TERMS);
  run.guard = std::min(2, SL_MAX_TERMS - run.count);
  return run;
}

template <typename T>
size_t run_bytes(const run_s& run) {
  return sizeof(T) * size_t(run.count + run.guard);
}

// Copies the run and clears its guard. The bytes written.
template <typename T>
size_t copy_run(sl_table<T>& table, const run_s& run, unsigned char* copy) {
  if (run.count > 0) std::memcpy(copy, table.at(run.first), sizeof(T) * size_t(run.count));
  if (run.guard > 0) std::memset(copy + sizeof(T) * size_t(run.count), 0, sizeof(T) * size_t(run.guard));
  return run_bytes<T>(run);
}

}  // namespace

namespace script_evaluate {

// One set of private copies: the statement's rules, terms and data laid end
// to end in a block the size they need, so that a deep recursion's sets take
// the memory its statements fill, not room for the largest statement at each
// level. Sets are kept per thread for the next recursive evaluation, so that
// deep recursion does not allocate on every call; sets past the kept number
// are freed.
struct statement_copy::set_s {
  struct alignas(sl_op_rule_s) alignas(sl_term_s) alignas(sl_op_data_s) unit_s {
    unsigned char bytes[64];
  };
  std::unique_ptr<unit_s[]> units;
  size_t room = 0;  // bytes

  unsigned char* take(size_t bytes) {
    if (bytes > room) {
      // A new set takes what its first statement needs: a recursion's first
      // descent makes one at each level, for the same statement. A set
      // reused by a larger statement grows to twice the need, so that one
      // reused by statements of several sizes settles at once.
      const size_t want = room == 0 ? bytes : bytes * 2;
      const size_t count = (std::max<size_t>(want, sizeof(unit_s)) + sizeof(unit_s) - 1) / sizeof(unit_s);
      units.reset(new unit_s[count]);
      room = count * sizeof(unit_s);
    }
    return units[0].bytes;
  }
};
static_assert(sizeof(sl_op_rule_s) % alignof(sl_term_s) == 0 && sizeof(sl_term_s) % alignof(sl_op_data_s) == 0,
              "each run starts aligned after the one before it");

namespace {
constexpr size_t SPARE_SETS = 64;
thread_local std::vector<std::unique_ptr<statement_copy::set_s>> spare_sets;
}  // namespace

statement_copy::statement_copy() {
  if (spare_sets.empty()) {
    set.reset(new set_s);
  } else {
    set = std::move(spare_sets.back());
    spare_sets.pop_back();
  }
}

statement_copy::~statement_copy() {
  if (spare_sets.size() < SPARE_SETS) spare_sets.push_back(std::move(set));
}

void statement_copy::attach(script& object, int statement, sl_op_control_s* control) {
  sl_program_s& program = object.program;
  const sl_statement_s* entry = program.epm.at(statement);
  const run_s rules_run = own_run(program.orm, entry->first_rule,
                                  run_end(program.epm, statement, &sl_statement_s::first_rule, program.orm.count()));
  const run_s terms_run = own_run(program.esm, entry->first_term,
                                  run_end(program.epm, statement, &sl_statement_s::first_term, program.esm.count()));
  const run_s data_run = own_run(program.odm, entry->first_datum,
                                 run_end(program.epm, statement, &sl_statement_s::first_datum, program.odm.count()));
  unsigned char* rules =
      set->take(run_bytes<sl_op_rule_s>(rules_run) + run_bytes<sl_term_s>(terms_run) + run_bytes<sl_op_data_s>(data_run));
  unsigned char* terms = rules + copy_run(program.orm, rules_run, rules);
  unsigned char* data = terms + copy_run(program.esm, terms_run, terms);
  copy_run(program.odm, data_run, data);
  control->rules = reinterpret_cast<sl_op_rule_s*>(rules);
  control->data = reinterpret_cast<sl_op_data_s*>(data);
  control->terms = reinterpret_cast<sl_term_s*>(terms);
}

}  // namespace script_evaluate

int script::execute_evaluate_operations(const sl_evaluate_s& request, sl_statement_value_s* value) {
  const sl_statement_s* entry = program.epm.at(request.statement);
  if (entry == nullptr || entry->first_rule < 0) return 0;
  const sl_op_rule_s* first = program.orm.at(entry->first_rule + request.first_rule);
  if (first == nullptr || first->o_type == SL_RULE_END) return 0;
  std::vector<int32_t>& active = execute.evaluating;
  bool again = std::find(active.begin(), active.end(), request.statement) != active.end();
  active.push_back(request.statement);
  int result = again ? execute_evaluate_copy(request, value) : evaluate_statement(request, value);
  active.pop_back();
  return result;
}

int script::execute_evaluate_copy(const sl_evaluate_s& request, sl_statement_value_s* value) {
  sl_op_control_s control;
  sl_clear_control(&control);
  int result = process_operations_bind(&control, request.statement, request.local_pool);
  if (result < 0) return result;
  script_evaluate::statement_copy copy;
  copy.attach(*this, request.statement, &control);
  result = evaluate_bound(&control, request, value);
  if (result >= 0) sl_bound::bind_from_copy(*this, request, control.rules);
  return result;
}
