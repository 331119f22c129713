// Statement plans: what the executor looks up about a statement on every
// run (its keyword, where its block closes, a closing brace's opener, a for
// statement's part rules), found once from the compiled program and kept
// with the bound forms.
#include <cstddef>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/variable_pool.h"

const sl_statement_plan_s* sl_bound::make_plan(script& object, int statement) {
  const int count = object.program.epm.count();
  if (statement < 0 || statement >= count) return nullptr;
  if (!object.execute.bound) object.execute.bound = std::make_shared<sl_bound_program_s>();
  std::vector<sl_statement_plan_s>& plans = object.execute.bound->plans;
  if (plans.size() < size_t(count)) plans.resize(size_t(count));
  sl_statement_plan_s& plan = plans[size_t(statement)];
  plan = sl_statement_plan_s{};
  const sl_statement_s* entry = object.program.epm.at(statement);
  const sl_term_s* keyword = nullptr;
  if (entry != nullptr && entry->first_term >= 0) {
    keyword = object.program.esm.at(entry->first_term + 1);
    if (keyword != nullptr && keyword->type == SL_TERM_KEYWORD) plan.keyword = keyword->value;
    const sl_term_s* control = object.program.esm.at(entry->first_term);
    const int end_of_top = control != nullptr ? control->kind_bytes[SL_CONTROL_END_OF_TOP] : 0;
    const sl_term_s* end = end_of_top > 0 ? object.program.esm.at(entry->first_term + end_of_top - 1) : nullptr;
    if (end != nullptr) {
      plan.closing = end->statement;
      plan.owner = end->kind;
      plan.opener = end->position;
    }
  }
  // A for statement's parts as execute_evaluate_for finds them: a part
  // starts where the part before it ended, which takes in rules folded
  // under a later one.
  if (keyword != nullptr && entry->first_rule >= 0) {
    for (int part = 0; part < 3; ++part) {
      if (!sl_for_get(keyword, SL_FOR_PRESENT + part)) continue;
      int first = sl_for_get(keyword, SL_FOR_FIRST_RULE + part);
      const int end = sl_for_get(keyword, SL_FOR_END_RULE + part);
      int previous_end = 0;
      for (int before = 0; before < part; ++before)
        if (sl_for_get(keyword, SL_FOR_PRESENT + before)) previous_end = sl_for_get(keyword, SL_FOR_END_RULE + before);
      if (previous_end < first) first = previous_end;
      plan.part_first[part] = first;
      plan.part_end[part] = end;
    }
  }
  plan.ready = true;
  return &plan;
}

// The body of a function, as the call's locals are declared from it: each
// declaration statement after the first up to the brace that closes the
// body, skipped statements left out.
const sl_statement_plan_s* sl_bound::body_of(script& object, int first_statement) {
  const sl_statement_plan_s* found = plan_of(object, first_statement);
  if (found == nullptr || found->body_ready) return found;
  sl_statement_plan_s& plan = object.execute.bound->plans[size_t(first_statement)];
  std::vector<int32_t>& declarations = plan.images_made().body_declarations;
  declarations.clear();
  plan.body_end = 0;
  const int count = object.program.epm.count();
  int depth = 0;
  for (int n = first_statement; n < count; ++n) {
    const uint32_t word = object.program.epm.at(n)->word;
    if (word & SEP_SKIP_MASK) continue;
    if (n > first_statement && (word & SEP_KIND_MASK) == SEP_DECLARATION) declarations.push_back(n);
    if (word & SEP_OPEN_BLOCK) ++depth;
    if ((word & SEP_CLOSE_BLOCK) && --depth <= 0) break;
    if (n + 1 == count) {
      plan.body_end = sl_execute::NO_CLOSING_BRACE;
      break;
    }
  }
  if (depth > 0) plan.body_end = sl_execute::NO_CLOSING_BRACE;
  plan.body_ready = true;
  return &plan;
}
