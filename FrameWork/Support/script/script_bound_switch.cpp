// Switch tables: a switch whose cases are all constants (integer, negated
// integer, text and wide text literals) finds its case through a table made
// on its first run,
// instead of evaluating its cases one by one in chain order on every run.
// The table answers what that evaluation would: the first case equal to the
// value, or the type error of the first case of another type before it, or
// no case (the default or the block's end follow).
#include <cstring>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_evaluate.h"

namespace {

// A case statement's value when it is one literal alone, or an int
// literal negated ("case -3:", a literal of 1 to 2147483647 whose negation
// is the same in every int width): its type, or 0.
uint32_t constant_case(script& object, int statement, int64_t* integer, std::string* text, std::u16string* wide) {
  sl_program_s& program = object.program;
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr || entry->first_rule < 0 || entry->first_datum < 0 || entry->first_term < 0) return 0;
  const sl_op_rule_s* rule = program.orm.at(entry->first_rule);
  const sl_op_rule_s* after = program.orm.at(entry->first_rule + 1);
  if (rule == nullptr || after == nullptr || rule->size != 1 || after->o_type != SL_RULE_END) return 0;
  const uint32_t kind = rule->o_type & SL_RULE_CLASS_MASK;
  const bool negated = kind == SL_RULE_UNARY && (rule->o_type & 0xFFFF) == sl_op::SUB;
  if (kind != SL_RULE_SINGLE && !negated) return 0;
  const sl_op_data_s* datum = program.odm.at(entry->first_datum + rule->dx);
  if (datum == nullptr || (datum->od_type & (SL_DATA_SOURCE_MASK | 3)) != SL_DATA_LITERAL) return 0;
  const sl_term_s* term = program.esm.at(entry->first_term + datum->term);
  if (term == nullptr || term->type != SL_TERM_LITERAL) return 0;
  if (negated) {
    if (term->kind_bytes[0] != SL_LITERAL_INTEGER || term->integer < 1 || term->integer > 2147483647) return 0;
    *integer = -term->integer;
    return VP_BASE_INTEGER;
  }
  // Texts are compared as the executor cuts them.
  switch (term->kind_bytes[0]) {
    case SL_LITERAL_INTEGER: *integer = term->integer; return VP_BASE_INTEGER;
    case SL_LITERAL_STRING: {
      const char* literal = object.atom_get_string_pointer(term->position);
      if (literal == nullptr) return 0;
      text->assign(literal, strnlen(literal, sl_execute::SWITCH_TEXT_LIMIT));
      return VP_BASE_ASTRING;
    }
    case SL_LITERAL_WIDE: {
      const char16_t* literal = object.atom_get_wstring_pointer(term->position);
      if (literal == nullptr) return 0;
      wide->clear();
      for (int n = 0; literal[n] && n < sl_execute::SWITCH_TEXT_LIMIT; ++n) *wide += literal[n];
      return VP_BASE_WSTRING;
    }
    default: return 0;
  }
}

int type_slot(uint32_t type) {
  return type == VP_BASE_INTEGER ? 0 : type == VP_BASE_ASTRING ? 1 : 2;
}

// The table of a switch whose chain starts at first_case, or false when a
// case is not a constant.
bool make_table(script& object, int first_case, sl_switch_table_s* table) {
  int32_t ordinal = 0;
  for (int at = first_case; at >= 0; ++ordinal) {
    int64_t integer = 0;
    std::string text;
    std::u16string wide;
    const uint32_t type = constant_case(object, at, &integer, &text, &wide);
    if (type == 0) return false;
    const sl_switch_table_s::case_s found{ordinal, at};
    // The first of equal cases is the one the chain reaches.
    if (type == VP_BASE_INTEGER)
      table->integers.emplace(integer, found);
    else if (type == VP_BASE_ASTRING)
      table->texts.emplace(std::move(text), found);
    else
      table->wides.emplace(std::move(wide), found);
    for (uint32_t other : {VP_BASE_INTEGER, VP_BASE_ASTRING, VP_BASE_WSTRING}) {
      sl_switch_table_s::mismatch_s& first = table->first_other[type_slot(other)];
      if (other != type && first.ordinal < 0) first = {ordinal, type};
    }
    const sl_term_s* link = object.execute_keyword_term(at);
    at = link != nullptr ? link->statement : -1;
  }
  return true;
}

}  // namespace

bool sl_bound::switch_case(script& object, const sl_call_state_s& state, int statement, int first_case,
                           uint32_t type, int64_t integer, const std::string& text, const std::u16string& wide,
                           switch_answer_s* answer) {
  // The debugger, the operation dump and the trace see each case evaluated.
  if (object.execute.bound_mode != 1 || state.call_debug[0] || state.call_debug[1] || script::get_debug_dump() ||
      object.trace_file != INVALID_HANDLE_VALUE)
    return false;
  sl_bound_program_s* program = object.execute.bound.get();
  if (program == nullptr || statement < 0 || size_t(statement) >= program->plans.size()) return false;
  sl_statement_plan_s& plan = program->plans[size_t(statement)];
  if (plan.switch_table == sl_statement_plan_s::SWITCH_UNKNOWN) {
    sl_switch_table_s made;
    if (make_table(object, first_case, &made)) {
      plan.switch_table = static_cast<int32_t>(program->switches.size());
      program->switches.push_back(std::move(made));
    } else {
      plan.switch_table = sl_statement_plan_s::SWITCH_NONE;
    }
  }
  if (plan.switch_table < 0) return false;
  const sl_switch_table_s& table = program->switches[size_t(plan.switch_table)];
  const sl_switch_table_s::case_s* equal = nullptr;
  if (type == VP_BASE_INTEGER) {
    auto found = table.integers.find(integer);
    if (found != table.integers.end()) equal = &found->second;
  } else if (type == VP_BASE_ASTRING) {
    auto found = table.texts.find(text);
    if (found != table.texts.end()) equal = &found->second;
  } else {
    auto found = table.wides.find(wide);
    if (found != table.wides.end()) equal = &found->second;
  }
  const sl_switch_table_s::mismatch_s& other = table.first_other[type_slot(type)];
  *answer = switch_answer_s{};
  if (equal != nullptr && (other.ordinal < 0 || equal->ordinal < other.ordinal)) {
    answer->matched = equal->statement;
  } else if (other.ordinal >= 0) {
    // As the comparison with that case's value fails.
    answer->error = other.type == VP_BASE_INTEGER ? sl_execute::MUST_BE_INTEGER : sl_execute::MUST_BE_STRING;
  }
  return true;
}

namespace {

// The cases of a switch whose chain is built, each a constant of type, in
// chain order (put by add), with its default and closing brace.
template <typename Add>
bool constant_cases(script& object, int statement, uint32_t type, int32_t* default_at, int32_t* closing, Add add) {
  const sl_term_s* keyword = object.execute_keyword_term(statement);
  if (keyword == nullptr || (keyword->kind == 0 && keyword->statement == 0)) return false;
  for (int at = static_cast<int32_t>(keyword->kind); at >= 0;) {
    int64_t integer = 0;
    std::string text;
    std::u16string wide;
    if (constant_case(object, at, &integer, &text, &wide) != type) return false;
    add(integer, std::move(text), at);
    const sl_term_s* link = object.execute_keyword_term(at);
    at = link != nullptr ? link->statement : -1;
  }
  *default_at = keyword->statement;
  *closing = static_cast<int32_t>(keyword->position);
  return *closing > statement;
}

}  // namespace

bool sl_bound::switch_integer_cases(script& object, int statement, std::vector<std::pair<int64_t, int32_t>>* cases,
                                    int32_t* default_at, int32_t* closing) {
  cases->clear();
  return constant_cases(object, statement, VP_BASE_INTEGER, default_at, closing,
                        [&](int64_t integer, std::string&&, int32_t at) { cases->emplace_back(integer, at); });
}

bool sl_bound::switch_text_cases(script& object, int statement, std::vector<std::pair<std::string, int32_t>>* cases,
                                 int32_t* default_at, int32_t* closing) {
  cases->clear();
  return constant_cases(object, statement, VP_BASE_ASTRING, default_at, closing,
                        [&](int64_t, std::string&& text, int32_t at) { cases->emplace_back(std::move(text), at); });
}
