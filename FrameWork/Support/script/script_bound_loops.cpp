// Loops as one unit: a for or while loop whose test, body and closing brace
// are all integer statements of the short path is compiled, from their
// bound forms, into register code that runs turn after turn with one
// dispatch per rule and the executor's bookkeeping written once, when the
// loop is left. Plain variables are resolved and checked once per run of
// the loop; nothing a statement runs can change them otherwise (values are
// read and stored in place, and no store adds an entry). Whatever a rule
// cannot do exactly as the short path does stops the unit before that
// statement has changed anything, with the state the short path would have
// left there, and the executor takes the statement.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// How many slots (variables, literals and results) a loop may have, and
// how often a loop whose statements are not all bound yet is looked at again.
constexpr size_t MAX_SLOTS = 256;
constexpr uint8_t MAX_TRIES = 16;

// While the code is built, a slot is named by its kind and its place among
// its kind; the kinds are laid out variables first, then literals, then results.
constexpr uint16_t SLOT_VARIABLE = 0x0000, SLOT_LITERAL = 0x4000, SLOT_RESULT = 0x8000, SLOT_PLACE = 0x3FFF;

enum class found { YES, LATER, NEVER };

// The marks a loop with ifs records as it runs, packed in one word that each
// mark updates as (word & keep) | set: the last statement done and the last
// that set the value (their places plus 1, 0 none), the block mark (0
// unchanged, 1 closed, 2 open), and whether a statement of the number path was done.
constexpr int MARK_VALUED_SHIFT = 24, MARK_OPENED_SHIFT = 48, MARK_NUMBERS_SHIFT = 50;
constexpr uint64_t MARK_PLACE = 0xFFFFFF;

// A statement's bound form for the rules first to end, as the short path
// finds it: LATER while it has not been bound yet.
found find_form(const sl_bound_program_s& program, int statement, int first, int end, const sl_bound_form_s** out) {
  const size_t at = size_t(statement) * sl_bound_program_s::FORMS_PER_STATEMENT;
  if (statement < 0 || at + sl_bound_program_s::FORMS_PER_STATEMENT > program.forms.size()) return found::LATER;
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    const sl_bound_form_s& slot = program.forms[at + size_t(k)];
    if (slot.state == sl_bound_form_s::UNSEEN) return found::LATER;
    if (slot.first_rule != first || slot.end_rule != end) continue;
    if (slot.state == sl_bound_form_s::SEEN) return found::LATER;
    if (slot.state != sl_bound_form_s::BOUND || slot.rules.empty() || slot.lone_text || slot.user_calls > 0 ||
        slot.builtin_calls || slot.many_axes)
      return found::NEVER;
    *out = &slot;
    return found::YES;
  }
  return found::NEVER;
}

// A statement the unit passes to the short path: one whose bound form calls
// user functions and no built-in, which the short path runs whole.
bool passed(const sl_bound_program_s& program, const sl_statement_plan_s& plan) {
  const size_t at = size_t(plan.short_statement) * sl_bound_program_s::FORMS_PER_STATEMENT;
  if (plan.short_statement < 0 || at + sl_bound_program_s::FORMS_PER_STATEMENT > program.forms.size()) return false;
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    const sl_bound_form_s& slot = program.forms[at + size_t(k)];
    if (slot.first_rule != plan.short_first || slot.end_rule != plan.short_end) continue;
    return slot.state == sl_bound_form_s::BOUND && slot.user_calls > 0 && !slot.builtin_calls && !slot.lone_text;
  }
  return false;
}

struct builder_s {
  sl_loop_code_s& loop;
  uint16_t statement = 0;        // the statement being compiled
  std::vector<int32_t> bases;    // by instruction: its statement's first result register

  int32_t add_register(int64_t value) {
    loop.registers.push_back(value);
    return static_cast<int32_t>(loop.registers.size() - 1);
  }

  // A variable's slot (-1 - its place among the loop's variables).
  bool variable(const sl_bound_value_s& value, bool array, int32_t* slot) {
    if (value.source != SL_BOUND_GLOBAL && value.source != SL_BOUND_LOCAL) return false;
    for (size_t v = 0; v < loop.variables.size(); ++v) {
      const sl_loop_variable_s& known = loop.variables[v];
      if (known.bound.source == value.source && known.bound.index == value.index) {
        // One record read both ways, or under two types, is never right for
        // both: such a loop stays with the short path.
        if (known.bound.native != value.native || known.array != array) return false;
        *slot = -1 - static_cast<int32_t>(v);
        return true;
      }
    }
    if (loop.variables.size() >= MAX_SLOTS) return false;
    const uint32_t storage = value.kind == SL_BOUND_INTEGER ? VP_CLASS_INTEGER
                             : value.kind == SL_BOUND_FLOAT ? VP_CLASS_FLOAT
                                                            : VP_CLASS_STRING;
    loop.variables.push_back(sl_loop_variable_s{value, array, storage});
    *slot = -static_cast<int32_t>(loop.variables.size());
    return true;
  }

  // A value in a register of its own, made by an instruction of the statement.
  int32_t made(sl_loop_instruction_s code, int32_t base) {
    code.result_slot = add_register(0);
    push(code, base);
    return code.result_slot;
  }

  // A plain value's slot, read as `as` the way the bound paths read it: a
  // literal converted once, an earlier rule's result or a variable of the
  // other kind converted by an instruction.
  bool value_slot(const sl_bound_value_s& value, size_t rule, int32_t base, sl_bound_kind as, int32_t* slot) {
    if (value.kind != SL_BOUND_INTEGER && value.kind != SL_BOUND_FLOAT) return false;
    const bool same = value.kind == as;
    switch (value.source) {
      case SL_BOUND_LITERAL: {
        int64_t word = value.literal;
        if (as == SL_BOUND_INTEGER && !same) word = script_evaluate::truncate_32(value.real);
        if (as == SL_BOUND_FLOAT) {
          const double real = same ? value.real : static_cast<double>(static_cast<uint64_t>(value.literal));
          std::memcpy(&word, &real, sizeof word);
        }
        *slot = add_register(word);
        return true;
      }
      case SL_BOUND_RESULT: {
        if (value.index < 0 || size_t(value.index) >= rule) return false;
        *slot = base + value.index;
        if (same) return true;
        sl_loop_instruction_s convert = blank();
        convert.op = as == SL_BOUND_FLOAT ? SL_LOOP_TO_FLOAT : SL_LOOP_TO_INTEGER;
        convert.right_slot = *slot;
        *slot = made(convert, base);
        return true;
      }
      default: {
        if (same) return variable(value, false, slot);
        sl_loop_instruction_s convert = blank();
        convert.op = SL_LOOP_CONVERT;
        convert.real = as == SL_BOUND_FLOAT;
        if (!variable(value, false, &convert.variable)) return false;
        convert.code = static_cast<uint32_t>(value.index);
        *slot = made(convert, base);
        return true;
      }
    }
  }

  void push(sl_loop_instruction_s code, int32_t base) {
    code.statement = statement;
    loop.code.push_back(code);
    bases.push_back(base);
  }

  // An operand's slot, read as `as`; an element is read into a register of
  // its own first, where the bound paths read it.
  bool operand_slot(const sl_bound_operand_s& operand, size_t rule, int32_t base, bool target, sl_bound_kind as,
                    int32_t* slot) {
    if (operand.source == SL_BOUND_CALL_RESULT) return false;
    if (!operand.subscripted) return value_slot(operand, rule, base, as, slot);
    if (operand.kind != SL_BOUND_INTEGER && operand.kind != SL_BOUND_FLOAT) return false;
    sl_loop_instruction_s load = blank();
    load.op = as == SL_BOUND_INTEGER ? SL_LOOP_LOAD_ELEMENT : SL_LOOP_LOAD_FLOAT_ELEMENT;
    load.target = target;
    load.operand = &operand;
    if (!variable(operand, true, &load.variable) ||
        !value_slot(operand.subscript, rule, base, SL_BOUND_INTEGER, &load.right_slot) ||
        operand.subscript.kind != SL_BOUND_INTEGER)
      return false;
    *slot = made(load, base);
    return true;
  }

  static sl_loop_instruction_s blank() {
    sl_loop_instruction_s code{};
    code.left_slot = code.right_slot = code.result_slot = 0;
    code.variable = 0;  // none: slots are negative for variables
    return code;
  }

  // Whether a stored operand is a variable of the rule's own type, stored in place.
  static bool in_place(const sl_bound_operand_s& operand, sl_bound_kind as) {
    return !operand.subscripted && (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL) &&
           operand.native == static_cast<uint32_t>(as == SL_BOUND_INTEGER ? VP_TYPE_INT : VP_TYPE_FLOAT) &&
           operand.kind == as;
  }

  // The store of a computed value (in `value`) into an element or through the pool.
  bool stored(const sl_bound_operand_s& operand, size_t rule, int32_t base, uint8_t op, sl_loop_instruction_s code) {
    code.op = op;
    code.operand = &operand;
    if (operand.subscripted) {
      if (!variable(operand, true, &code.variable) ||
          !value_slot(operand.subscript, rule, base, SL_BOUND_INTEGER, &code.left_slot))
        return false;
    } else if (!variable(operand, false, &code.variable)) {
      return false;
    }
    push(code, base);
    return true;
  }

  // Whether the number path (or the integer path) runs the rule.
  static bool number_rule(const sl_bound_rule_s& rule) {
    auto plain = [](const sl_bound_operand_s& operand) {
      return (operand.kind == SL_BOUND_INTEGER || operand.kind == SL_BOUND_FLOAT) &&
             operand.source != SL_BOUND_CALL_RESULT;
    };
    return !rule.text && !rule.call_store && (rule.kind == SL_BOUND_INTEGER || rule.kind == SL_BOUND_FLOAT) &&
           (rule.action == SL_BOUND_COMPUTE || rule.action == SL_BOUND_SINGLE || rule.action == SL_BOUND_STORE ||
            rule.action == SL_BOUND_INCREMENT) &&
           plain(rule.right) && (!rule.has_left || plain(rule.left));
  }

  // One integer rule's instructions (its operands already in slots).
  bool integer_rule(const sl_bound_rule_s& rule, size_t k, int32_t base, sl_loop_instruction_s code) {
    const uint8_t step = rule.step;
    if (step == SL_STEP_FULL || step == SL_STEP_TEXT_COMPARE || step > SL_STEP_STORE_OTHER) return false;
    static constexpr uint8_t computed[] = {
        0, SL_LOOP_SINGLE, 0, SL_LOOP_NOT, SL_LOOP_COMPLEMENT, SL_LOOP_EQ, SL_LOOP_NE, SL_LOOP_GT, SL_LOOP_LT,
        SL_LOOP_GE, SL_LOOP_LE, SL_LOOP_ADD, SL_LOOP_SUB, SL_LOOP_MUL, SL_LOOP_DIV, SL_LOOP_MOD, SL_LOOP_OTHER,
        0, SL_LOOP_SINGLE, SL_LOOP_ADD, SL_LOOP_SUB, SL_LOOP_MUL, SL_LOOP_OTHER};
    static_assert(sizeof computed == SL_STEP_STORE_OTHER + 1);
    static constexpr uint8_t in_place_stores[] = {SL_LOOP_SET, SL_LOOP_SET_ADD, SL_LOOP_SET_SUB, SL_LOOP_SET_MUL,
                                                  SL_LOOP_SET_OTHER};
    if (step == SL_STEP_INCREMENT) {
      if (rule.has_left) return false;
      code.operand = &rule.right;
      if (!in_place(rule.right, SL_BOUND_INTEGER)) return stored(rule.right, k, base, SL_LOOP_INCREMENT_STORED, code);
      code.op = SL_LOOP_INCREMENT;
      if (!variable(rule.right, false, &code.variable)) return false;
      push(code, base);
      return true;
    }
    if (step < SL_STEP_ASSIGN) {
      code.op = computed[step];
      push(code, base);
      return true;
    }
    if (!rule.has_left) return false;
    code.operand = &rule.left;
    if (in_place(rule.left, SL_BOUND_INTEGER)) {
      code.op = in_place_stores[step - SL_STEP_ASSIGN];
      if (!variable(rule.left, false, &code.variable)) return false;
      push(code, base);
      return true;
    }
    code.op = computed[step];
    push(code, base);
    sl_loop_instruction_s store = blank();
    store.right_slot = store.result_slot = code.result_slot;
    return stored(rule.left, k, base, rule.left.subscripted ? SL_LOOP_STORE_ELEMENT : SL_LOOP_STORE_POOL, store);
  }

  // One float rule's instructions, as the bound paths' float steps.
  bool float_rule(const sl_bound_rule_s& rule, size_t k, int32_t base, sl_loop_instruction_s code) {
    switch (rule.action) {
      case SL_BOUND_SINGLE: code.op = SL_LOOP_SINGLE; break;
      case SL_BOUND_COMPUTE:
        code.op = rule.op == sl_op::NOT ? SL_LOOP_FNOT
                  : rule.op == sl_op::ADD ? SL_LOOP_FADD
                  : rule.op == sl_op::SUB ? SL_LOOP_FSUB
                  : rule.op == sl_op::MUL ? SL_LOOP_FMUL
                                          : SL_LOOP_FOTHER;
        break;
      case SL_BOUND_INCREMENT:
        if (rule.has_left) return false;
        code.operand = &rule.right;
        if (!in_place(rule.right, SL_BOUND_FLOAT))
          return stored(rule.right, k, base, SL_LOOP_FINCREMENT_STORED, code);
        code.op = SL_LOOP_FINCREMENT;
        if (!variable(rule.right, false, &code.variable)) return false;
        push(code, base);
        return true;
      default: {  // a store
        if (!rule.has_left) return false;
        code.operand = &rule.left;
        if (in_place(rule.left, SL_BOUND_FLOAT)) {
          code.op = rule.op == sl_op::ASSIGN ? SL_LOOP_FSET : SL_LOOP_FSET_OTHER;
          if (!variable(rule.left, false, &code.variable)) return false;
          push(code, base);
          return true;
        }
        code.op = rule.op == sl_op::ASSIGN ? SL_LOOP_SINGLE : SL_LOOP_FOTHER;
        push(code, base);
        sl_loop_instruction_s store = blank();
        store.right_slot = store.result_slot = code.result_slot;
        return stored(rule.left, k, base,
                      rule.left.subscripted ? SL_LOOP_STORE_FLOAT_ELEMENT : SL_LOOP_STORE_FLOAT_POOL, store);
      }
    }
    push(code, base);
    return true;
  }

  // A statement's rules as instructions.
  bool form(const sl_bound_form_s& bound, sl_loop_statement_s* step) {
    const int32_t base = static_cast<int32_t>(loop.registers.size());
    loop.registers.resize(loop.registers.size() + bound.rules.size());
    step->integer_slot = step->real_slot = -1;
    step->numbers = !bound.plain_integer;
    for (size_t k = 0; k < bound.rules.size(); ++k) {
      const sl_bound_rule_s& rule = bound.rules[k];
      sl_loop_instruction_s code = blank();
      if (rule.step == SL_STEP_TEXT_COMPARE && bound.plain_integer) {
        // A string variable against a literal is read in place, its record
        // checked once per run; anything else where the integer path reads
        // it, behind its own guards.
        code.op = SL_LOOP_TEXT_COMPARE;
        code.rule = &rule;
        code.form = &bound;
        const bool literal_left = rule.left.source == SL_BOUND_LITERAL;
        const sl_bound_operand_s& named = literal_left ? rule.right : rule.left;
        const sl_bound_operand_s& literal = literal_left ? rule.left : rule.right;
        if (literal.source == SL_BOUND_LITERAL && named.native == static_cast<uint32_t>(VP_TYPE_STRING) &&
            variable(named, false, &code.variable)) {
          code.op = SL_LOOP_TEXT_LITERAL;
          code.real = literal_left;
          // Equality with a text of its own bytes (no NUL, which the read
          // would have cut) needs no more than the record's length and bytes.
          const std::string& text = bound.texts[size_t(literal.index)];
          if ((rule.op == sl_op::EQ || rule.op == sl_op::NE) && !text.empty() && text.size() < 0x7FFFFFFF &&
              text.find('\0') == std::string::npos) {
            code.op = SL_LOOP_TEXT_EQUAL;
            code.real = rule.op == sl_op::NE;
            code.literal = text.data();
            code.code = static_cast<uint32_t>(text.size());
          }
        }
        code.result_slot = base + static_cast<int32_t>(k);
        push(code, base);
        step->integer_slot = code.result_slot;
        step->last_kind = SL_BOUND_INTEGER;
        continue;
      }
      if (!number_rule(rule)) return false;
      const sl_bound_kind as = rule.kind;
      code.code = rule.op;
      code.prefix = rule.prefix;
      code.logical_shift = rule.logical_shift;
      code.result_slot = base + static_cast<int32_t>(k);
      // The left side first, as the bound paths read it; none reads as 0.
      code.left_slot = 0;
      if (rule.has_left &&
          !operand_slot(rule.left, k, base, rule.action == SL_BOUND_STORE, as, &code.left_slot))
        return false;
      if (!operand_slot(rule.right, k, base, false, as, &code.right_slot)) return false;
      if (!(as == SL_BOUND_INTEGER ? integer_rule(rule, k, base, code) : float_rule(rule, k, base, code)))
        return false;
      (as == SL_BOUND_INTEGER ? step->integer_slot : step->real_slot) = base + static_cast<int32_t>(k);
      step->last_kind = as;
    }
    step->value_slot = base + static_cast<int32_t>(bound.rules.size()) - 1;
    return !bound.rules.empty() && loop.registers.size() <= MAX_SLOTS;
  }

  // Whether two element instructions name the same element: the same
  // array and a subscript from the same variable or of the same literal.
  bool same_element(const sl_loop_instruction_s& a, int32_t a_slot, const sl_loop_instruction_s& b,
                    int32_t b_slot) const {
    if (a.variable != b.variable) return false;
    if (a_slot < 0 || b_slot < 0) return a_slot == b_slot;
    const sl_bound_value_s& x = a.operand->subscript;
    const sl_bound_value_s& y = b.operand->subscript;
    return x.source == SL_BOUND_LITERAL && y.source == SL_BOUND_LITERAL && x.kind == SL_BOUND_INTEGER &&
           y.kind == SL_BOUND_INTEGER && loop.registers[size_t(a_slot)] == loop.registers[size_t(b_slot)];
  }

  // An element read, changed and stored back as one statement makes it
  // (read, add, read as the target, single, store) becomes one update
  // whose first instruction, the read, takes the rest when it can.
  void fuse_updates() {
    std::vector<sl_loop_instruction_s>& code = loop.code;
    for (size_t n = 0; n + 4 < code.size(); ++n) {
      const sl_loop_instruction_s &read = code[n], &change = code[n + 1], &target = code[n + 2],
                                  &single = code[n + 3], &store = code[n + 4];
      const bool shape = read.op == SL_LOOP_LOAD_ELEMENT && !read.target &&
                         (change.op == SL_LOOP_ADD || change.op == SL_LOOP_SUB || change.op == SL_LOOP_MUL) &&
                         target.op == SL_LOOP_LOAD_ELEMENT && target.target && single.op == SL_LOOP_SINGLE &&
                         store.op == SL_LOOP_STORE_ELEMENT;
      if (!shape || store.statement != read.statement) continue;
      const bool chained = (change.left_slot == read.result_slot || change.right_slot == read.result_slot) &&
                           single.right_slot == change.result_slot && store.right_slot == single.result_slot;
      if (chained && same_element(read, read.right_slot, target, target.right_slot) &&
          same_element(read, read.right_slot, store, store.left_slot))
        code[n].op = SL_LOOP_ELEMENT_UPDATE;
    }
  }

  // A mark takes the instruction after it along when that is another mark,
  // the jump or a passed statement, and an if's text test takes the if's
  // mark: one dispatch instead of two. The next instruction stays for the
  // jumps that come to it.
  void fuse_marks() {
    std::vector<sl_loop_instruction_s>& code = loop.code;
    for (size_t n = 0; n + 1 < code.size(); ++n) {
      sl_loop_instruction_s& done = code[n];
      const sl_loop_instruction_s& after = code[n + 1];
      if (done.op == SL_LOOP_TEXT_EQUAL && after.op == SL_LOOP_MARK_IF_FALSE && after.result_slot == done.result_slot)
        done.op = SL_LOOP_TEXT_EQUAL_IF;
      if (done.op != SL_LOOP_MARK) continue;
      if (after.op == SL_LOOP_MARK && loop.registers.size() + 2 <= MAX_SLOTS) {
        // ((word & k1) | s1) & k2 | s2 is word & (k1 & k2) | ((s1 & k2) | s2).
        const int64_t keep = loop.registers[size_t(done.left_slot)] & loop.registers[size_t(after.left_slot)];
        const int64_t set = (loop.registers[size_t(done.right_slot)] & loop.registers[size_t(after.left_slot)]) |
                            loop.registers[size_t(after.right_slot)];
        done.left_slot = add_register(keep);
        done.right_slot = add_register(set);
        done.op = SL_LOOP_MARK_MARK;
      } else if (after.op == SL_LOOP_JUMP) {
        done.op = SL_LOOP_MARK_JUMP;
        // The closing brace's increment before it takes the turn's end too.
        if (n > 0 && code[n - 1].op == SL_LOOP_INCREMENT && code[n - 1].statement == done.statement)
          code[n - 1].op = SL_LOOP_INCREMENT_TURN;
      } else if (after.op == SL_LOOP_PASS) {
        done.op = SL_LOOP_MARK_PASS;
      }
    }
  }

  // The register pointers, set once: the registers do not move after this.
  void lay_out() {
    for (size_t n = 0; n < loop.code.size(); ++n) {
      sl_loop_instruction_s& code = loop.code[n];
      int64_t* registers = loop.registers.data();
      code.results = registers + bases[n];
      if (code.left_slot >= 0) code.left = registers + code.left_slot;
      if (code.right_slot >= 0) code.right = registers + code.right_slot;
      code.result = registers + code.result_slot;
    }
  }
};

}  // namespace

int32_t sl_bound::compile_loop(script& object, sl_bound_program_s& program, int statement) {
  constexpr int32_t NONE = sl_statement_plan_s::LOOP_NONE, LATER = sl_statement_plan_s::LOOP_UNKNOWN;
  const sl_statement_plan_s& test = program.plans[size_t(statement)];
  if (test.short_path != SHORT_TEST || (test.keyword != SL_KEYWORD_FOR && test.keyword != SL_KEYWORD_WHILE))
    return NONE;
  const int closing = test.closing;
  if (closing <= statement || size_t(closing) >= program.plans.size()) return NONE;
  const sl_statement_plan_s& close = program.plans[size_t(closing)];
  if (close.short_path == SHORT_UNKNOWN) return LATER;
  if (close.opener != statement ||
      close.short_path != (test.keyword == SL_KEYWORD_FOR ? SHORT_FOR_END : SHORT_WHILE_END))
    return NONE;
  sl_loop_code_s loop;
  loop.opener = statement;
  loop.closing = closing;
  loop.keyword = test.keyword;
  loop.forms = program.forms.data();
  loop.registers.push_back(0);  // a missing left side
  builder_s build{loop, 0, {}};
  // The body's statements first, to know whether it holds ifs (each
  // statement then marks itself done).
  struct planned_s {
    int statement;
    uint8_t kind;
    uint8_t depth;
    int16_t parent;
    int32_t closing, false_next;
  };
  std::vector<planned_s> body;
  std::vector<int16_t> ifs;  // the open ifs, by their place in `body`
  for (int at = statement + 1; at < closing; ++at) {
    const sl_statement_s* entry = object.program.epm.at(at);
    if (entry == nullptr) return NONE;
    // The statements the short path passes by.
    if ((entry->word & SEP_KIND_MASK) == 0 || (entry->word & SEP_SKIP_MASK)) continue;
    if (size_t(at) >= program.plans.size() || program.plans[size_t(at)].short_path == SHORT_UNKNOWN) return LATER;
    const sl_statement_plan_s& plan = program.plans[size_t(at)];
    const uint8_t depth = static_cast<uint8_t>(1 + ifs.size());
    // Places in the unit: the loop's test is its first statement.
    const int16_t parent = ifs.empty() ? -1 : static_cast<int16_t>(ifs.back() + 1);
    if (plan.short_path == SHORT_STATEMENT) {
      const sl_bound_form_s* form = nullptr;
      const found got = find_form(program, plan.short_statement, plan.short_first, plan.short_end, &form);
      if (got == found::LATER) return LATER;
      const bool pass = got == found::NEVER && passed(program, plan);
      body.push_back(planned_s{at, pass ? SL_LOOP_STEP_PASS : SL_LOOP_STEP_RULES, depth, parent, 0, 0});
    } else if (plan.short_path == SHORT_TEST && plan.keyword == SL_KEYWORD_IF) {
      // An if without else or elseif: past its block when false.
      const int end = plan.closing;
      if (end <= at || end >= closing || ifs.size() >= 8) return NONE;
      if (program.plans[size_t(end)].short_path == SHORT_UNKNOWN) return LATER;
      if (program.plans[size_t(end)].short_path != SHORT_IF_END || program.plans[size_t(end)].opener != at)
        return NONE;
      const int after = object.run_skip_else(end + 1);
      if (after < 0 || after > closing) return NONE;
      if (after < closing) {
        if (size_t(after) >= program.plans.size() || !program.plans[size_t(after)].ready) return LATER;
        const uint32_t keyword = program.plans[size_t(after)].keyword;
        if (keyword == SL_KEYWORD_ELSE || keyword == SL_KEYWORD_ELSEIF) return NONE;
      }
      ifs.push_back(static_cast<int16_t>(body.size()));
      body.push_back(planned_s{at, SL_LOOP_STEP_IF, depth, parent, end, after});
    } else if (plan.short_path == SHORT_IF_END && !ifs.empty() && body[size_t(ifs.back())].closing == at) {
      const planned_s& opened = body[size_t(ifs.back())];
      ifs.pop_back();
      body.push_back(planned_s{at, SL_LOOP_STEP_IF_END, opened.depth, opened.parent, 0, 0});
    } else {
      return NONE;
    }
  }
  if (!ifs.empty()) return NONE;
  // Each statement marks itself done where the unit may stop between them
  // at places it cannot count: past ifs, or before a passed statement.
  loop.branches = std::any_of(body.begin(), body.end(), [](const planned_s& p) {
    return p.kind == SL_LOOP_STEP_IF || p.kind == SL_LOOP_STEP_PASS;
  });

  // One statement of the unit: what it evaluates, as its plan says, and
  // its mark.
  auto add = [&](int at, const sl_statement_plan_s& plan, uint8_t kind, uint8_t kept) -> int32_t {
    sl_loop_statement_s step{};
    step.statement = at;
    step.kind = kind;
    step.truth = plan.short_truth;
    step.parent = -1;
    step.first = static_cast<uint32_t>(loop.code.size());
    build.statement = static_cast<uint16_t>(loop.statements.size());
    if (kind == SL_LOOP_STEP_PASS) {
      // Never done in the unit: it stops there, the short path runs it.
      step.value = SL_LOOP_VALUE_KEPT;
      step.opened = -1;
      sl_loop_instruction_s pass = builder_s::blank();
      pass.op = SL_LOOP_PASS;
      build.push(pass, 0);
      loop.statements.push_back(step);
      return 0;
    }
    if (kept == SL_LOOP_VALUE_KEPT || (kind != SL_LOOP_STEP_IF_END && !plan.short_evaluates)) {
      step.value = kept == SL_LOOP_VALUE_KEPT ? SL_LOOP_VALUE_KEPT : SL_LOOP_VALUE_TRUTH;
    } else {
      const sl_bound_form_s* form = nullptr;
      const found got = find_form(program, plan.short_statement, plan.short_first, plan.short_end, &form);
      if (got != found::YES) return got == found::LATER ? LATER : NONE;
      if (!build.form(*form, &step)) return NONE;
      step.value = SL_LOOP_VALUE_RULES;
    }
    step.opened = kind == SL_LOOP_STEP_RULES ? 0 : kind == SL_LOOP_STEP_TEST || kind == SL_LOOP_STEP_IF ? 1 : -1;
    loop.statements.push_back(step);
    return 0;
  };
  auto mark = [&]() {
    const sl_loop_statement_s& step = loop.statements.back();
    sl_loop_instruction_s done = builder_s::blank();
    done.op = SL_LOOP_MARK;
    const uint64_t place = loop.statements.size();  // the statement's place plus 1
    uint64_t keep = ~MARK_PLACE, set = place;
    if (step.value != SL_LOOP_VALUE_KEPT) {
      keep &= ~(MARK_PLACE << MARK_VALUED_SHIFT);
      set |= place << MARK_VALUED_SHIFT;
    }
    if (step.opened >= 0) {
      keep &= ~(uint64_t{3} << MARK_OPENED_SHIFT);
      set |= uint64_t{step.opened > 0 ? 2u : 1u} << MARK_OPENED_SHIFT;
    }
    if (step.numbers) set |= uint64_t{1} << MARK_NUMBERS_SHIFT;
    done.left_slot = build.add_register(static_cast<int64_t>(keep));
    done.right_slot = build.add_register(static_cast<int64_t>(set));
    build.push(done, 0);
  };
  int32_t made = add(statement, test, SL_LOOP_STEP_TEST, SL_LOOP_VALUE_RULES);
  if (made != 0) return made;
  if (loop.statements[0].value == SL_LOOP_VALUE_RULES) {
    sl_loop_instruction_s& last = loop.code.back();
    if (last.op >= SL_LOOP_EQ && last.op <= SL_LOOP_LE && last.result_slot == loop.statements[0].value_slot) {
      // An integer comparison as the test's last rule leaves the loop itself.
      last.op = static_cast<uint8_t>(SL_LOOP_EQ_TEST + (last.op - SL_LOOP_EQ));
    } else {
      sl_loop_instruction_s leave = builder_s::blank();
      leave.op = loop.statements[0].last_kind == SL_BOUND_FLOAT ? SL_LOOP_FTEST : SL_LOOP_TEST;
      leave.right_slot = loop.statements[0].value_slot;
      build.push(leave, 0);
    }
  } else if (loop.statements[0].truth == 0) {
    return NONE;
  }
  if (loop.branches) mark();
  // The ifs' jumps past their blocks, set once every statement has its place.
  std::vector<std::pair<size_t, int32_t>> jumps;
  for (const planned_s& planned : body) {
    const sl_statement_plan_s& plan = program.plans[size_t(planned.statement)];
    made = add(planned.statement, plan, planned.kind,
               planned.kind == SL_LOOP_STEP_IF_END ? SL_LOOP_VALUE_KEPT : SL_LOOP_VALUE_RULES);
    if (made != 0) return made;
    sl_loop_statement_s& step = loop.statements.back();
    step.depth = planned.depth;
    step.parent = planned.parent;
    step.closing = planned.closing;
    step.false_next = planned.false_next;
    if (planned.depth > loop.deepest) loop.deepest = planned.depth;
    if (planned.kind == SL_LOOP_STEP_PASS) continue;
    if (loop.branches) mark();
    if (planned.kind == SL_LOOP_STEP_IF && step.last_kind == SL_BOUND_INTEGER) {
      // The if's mark (the unit has branches) jumps too.
      sl_loop_instruction_s& done = loop.code.back();
      done.op = SL_LOOP_MARK_IF_FALSE;
      done.result_slot = step.value_slot;
      jumps.emplace_back(loop.code.size() - 1, planned.false_next);
    } else if (planned.kind == SL_LOOP_STEP_IF) {
      sl_loop_instruction_s skip = builder_s::blank();
      skip.op = step.last_kind == SL_BOUND_FLOAT ? SL_LOOP_FIF_FALSE : SL_LOOP_IF_FALSE;
      skip.right_slot = step.value_slot;
      jumps.emplace_back(loop.code.size(), planned.false_next);
      build.push(skip, 0);
    }
  }
  made = add(closing, close, SL_LOOP_STEP_CLOSE,
             test.keyword == SL_KEYWORD_FOR ? SL_LOOP_VALUE_RULES : SL_LOOP_VALUE_KEPT);
  if (made != 0) return made;
  if (loop.branches) mark();
  sl_loop_instruction_s jump = builder_s::blank();
  jump.op = SL_LOOP_JUMP;
  build.push(jump, 0);
  for (const auto& [at, target] : jumps) {
    // The first statement of the unit at or after the target.
    size_t n = 1;
    while (n + 1 < loop.statements.size() && loop.statements[n].statement < target) ++n;
    loop.code[at].code = loop.statements[n].first;
  }
  loop.opened_after_close = body.empty();
  for (size_t n = loop.statements.size(); n-- > 0;)
    if (loop.statements[n].numbers) loop.first_numbers = static_cast<int32_t>(n);
  if (loop.statements.size() > 0xFFFF) return NONE;
  // Where the unit takes over after a passed statement: the next statement
  // of the body that is not an if's closing brace (the short path runs those).
  std::vector<size_t> entries;
  for (size_t n = 1; n < loop.statements.size(); ++n) {
    if (loop.statements[n].kind != SL_LOOP_STEP_PASS) continue;
    size_t m = n + 1;
    while (m < loop.statements.size() && loop.statements[m].kind == SL_LOOP_STEP_IF_END) ++m;
    if (m < loop.statements.size() &&
        (loop.statements[m].kind == SL_LOOP_STEP_RULES || loop.statements[m].kind == SL_LOOP_STEP_IF))
      entries.push_back(m);
  }
  // A unit that would stop at each call with nothing after it to take
  // over saves nothing: the short path keeps such a loop.
  if (entries.empty() && std::any_of(loop.statements.begin(), loop.statements.end(), [](const sl_loop_statement_s& s) {
        return s.kind == SL_LOOP_STEP_PASS;
      }))
    return NONE;
  build.fuse_updates();
  build.fuse_marks();
  build.lay_out();
  for (size_t m : entries) {
    sl_statement_plan_s& entry = program.plans[size_t(loop.statements[m].statement)];
    entry.entry_loop = static_cast<int32_t>(program.loops.size());
    entry.entry_step = static_cast<uint16_t>(m);
  }
  program.loops.push_back(std::move(loop));
  return static_cast<int32_t>(program.loops.size() - 1);
}

namespace {

constexpr int HAND_OVER = 1;  // before the statement: nothing of it done
constexpr int CUT = 2;        // done, a store cut its value (the warning is due)
constexpr int LEFT = 3;       // the test's value is 0
constexpr int PASSED = 4;     // before a statement passed to the short path

[[gnu::always_inline]] inline bool fits_int(int64_t value) { return value >= INT32_MIN && value < 4294967296LL; }

// The integer path's store of a value into an instruction's operand, for
// what the in-place stores do not take: HAND_OVER, CUT or 0.
[[gnu::noinline]] int store_through_pool(variable_pool* globals, variable_pool* locals,
                                         const sl_loop_instruction_s& code, bool target, int64_t value) {
  const sl_bound_integer::integer_run_s pools{globals, locals, code.results};
  const int stored = sl_bound_integer::store_operand(pools, *code.operand, target, value);
  return stored < 0 ? HAND_OVER : stored > 0 ? CUT : 0;
}

// An element store: in place when the element lies inside the array, else
// through the pool.
[[gnu::always_inline]] inline int store_element(variable_pool* globals, variable_pool* locals,
                                                const sl_loop_instruction_s& code, bool target, int64_t value) {
  const int64_t position = *code.left;
  if (position < 0 || position > 0x7FFFFFFF) return HAND_OVER;
  if (sl_bound_elements::store_int(code.pool, code.entry, position, value)) return 0;
  return store_through_pool(globals, locals, code, target, value);
}

[[gnu::noinline]] int load_through_pool(variable_pool* globals, variable_pool* locals,
                                        const sl_loop_instruction_s& code, int64_t* out) {
  const sl_bound_integer::integer_run_s pools{globals, locals, code.results};
  return sl_bound_integer::read_element(pools, *code.operand, code.target, out) == 0 ? 0 : HAND_OVER;
}

[[gnu::always_inline]] inline double real_of(int64_t word) {
  double real;
  std::memcpy(&real, &word, sizeof real);
  return real;
}

[[gnu::always_inline]] inline int64_t word_of(double real) {
  int64_t word;
  std::memcpy(&word, &real, sizeof word);
  return word;
}

// A variable read as the other kind, as the bound paths read it: in place
// when it holds that kind's class, else through the pool's converting read.
[[gnu::noinline]] int convert_variable(const sl_loop_instruction_s& code, int64_t* out) {
  const uint32_t storage = code.entry->class_word & VP_CLASS_MASK;
  const int index = static_cast<int>(code.code);
  if (code.real) {
    if (storage == VP_CLASS_FLOAT) return *out = code.entry->value.integer, 0;
    double real = 0.0;
    if (storage != VP_CLASS_INTEGER || code.pool->get_value(index, nullptr, &real) < 0) return HAND_OVER;
    *out = word_of(real);
    return 0;
  }
  if (storage == VP_CLASS_INTEGER) return *out = code.entry->value.integer, 0;
  return storage == VP_CLASS_FLOAT && code.pool->get_value(index, nullptr, out) >= 0 ? 0 : HAND_OVER;
}

// The subscript record the bound paths build for one element access.
vp_subscript_s element_subscript(int64_t position, bool target) {
  vp_subscript_s subscript{};
  subscript.count = 1;
  subscript.index[0] = static_cast<int32_t>(position);
  subscript.reserved = target ? 0 : SL_ACCESS_READ;
  return subscript;
}

// A float element or variable through the pool: reads HAND_OVER or 0,
// stores also CUT.
[[gnu::noinline]] int load_float_through_pool(const sl_loop_instruction_s& code, int64_t position, int64_t* out) {
  vp_subscript_s subscript = element_subscript(position, code.target);
  double real = 0.0;
  if (code.pool->get_value(code.operand->index, &subscript, &real) < 0) return HAND_OVER;
  *out = word_of(real);
  return 0;
}

[[gnu::noinline]] int store_float_through_pool(const sl_loop_instruction_s& code, bool target, double value) {
  vp_subscript_s subscript{};
  if (code.operand->subscripted) {
    const int64_t position = *code.left;
    if (position < 0 || position > 0x7FFFFFFF) return HAND_OVER;
    subscript = element_subscript(position, target);
  }
  const int result = code.pool->set_value(code.operand->index, code.operand->subscripted ? &subscript : nullptr, value);
  return result < 0 ? HAND_OVER : result > 0 ? CUT : 0;
}

[[gnu::always_inline]] inline int store_float(const sl_loop_instruction_s& code, bool target, double value) {
  if (code.operand->subscripted) {
    const int64_t position = *code.left;
    if (position >= 0 && position <= 0x7FFFFFFF &&
        sl_bound_elements::store_float(code.pool, code.entry, position, value))
      return 0;
  }
  return store_float_through_pool(code, target, value);
}

// A string variable's text in its pool: the pool's get_string_pointer,
// in place while the pool holds its own block and the offset lies in it
// (the checked call otherwise, with its messages).
[[gnu::always_inline]] inline const char* record_text(variable_pool* pool, int32_t offset) {
  xStringPool& strings = pool->strings;
  const mem_acd_s& memory = strings.string_memory;
  if (strings.memory == &memory && memory.handle != nullptr && !(strings.pool_flags & xStringPool::POOL_FIXED_TEXT) &&
      offset <= memory.allocated) [[likely]]
    return static_cast<const char*>(memory.pointer) + offset;
  return pool->get_string_pointer(offset);
}

// Whether n bytes (n > 0) are the same: short texts by two overlapping
// words (or three bytes), which covers every byte.
template <typename Word>
[[gnu::always_inline]] inline bool same_words(const char* a, const char* b, size_t n) {
  Word first_a, first_b, last_a, last_b;
  std::memcpy(&first_a, a, sizeof(Word));
  std::memcpy(&first_b, b, sizeof(Word));
  std::memcpy(&last_a, a + n - sizeof(Word), sizeof(Word));
  std::memcpy(&last_b, b + n - sizeof(Word), sizeof(Word));
  return ((first_a ^ first_b) | (last_a ^ last_b)) == 0;
}

[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, size_t n) {
  if (n < 4) return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
  if (n <= 8) return same_words<uint32_t>(a, b, n);
  if (n <= 16) return same_words<uint64_t>(a, b, n);
  return std::memcmp(a, b, n) == 0;
}

// A string variable against a literal for equality: the text
// read_plain_text reads (the record's bytes up to its first NUL) is the
// literal when it holds the literal's bytes followed by its end or a NUL.
[[gnu::always_inline]] inline bool text_equal(const sl_loop_instruction_s& code) {
  const vp_string_s& string = code.entry->value.string;
  const char* text = string.offset > 0 ? record_text(code.pool, string.offset) : nullptr;
  const int32_t size = static_cast<int32_t>(code.code);
  const bool same = text != nullptr && string.length >= size && same_bytes(text, code.literal, size_t(size)) &&
                    (string.length == size || text[size] == '\0');
  return same != code.real;
}

// What the marks of a loop with ifs have recorded: the last statement
// done, the last that set the value, the block mark, and whether a statement
// of the number path was done.
struct marks_s {
  int last = -1;
  int valued = -1;
  int opened = -1;
  bool numbers = false;
};

// The marks as the packed word the code left.
marks_s marks_of(uint64_t mark) {
  marks_s marks;
  marks.last = static_cast<int>(mark & MARK_PLACE) - 1;
  marks.valued = static_cast<int>((mark >> MARK_VALUED_SHIFT) & MARK_PLACE) - 1;
  const uint64_t opened = (mark >> MARK_OPENED_SHIFT) & 3;
  marks.opened = opened == 0 ? -1 : opened == 2 ? 1 : 0;
  marks.numbers = ((mark >> MARK_NUMBERS_SHIFT) & 1) != 0;
  return marks;
}

// A statement's truth as the short path leaves it.
[[gnu::always_inline]] inline bool truth_of(const sl_loop_statement_s& step, const int64_t* registers) {
  if (step.value != SL_LOOP_VALUE_RULES) return step.truth != 0;
  const int64_t word = registers[step.value_slot];
  return step.last_kind == SL_BOUND_INTEGER ? word != 0 : script_evaluate::truthy(real_of(word));
}

// The loop's instructions from the test on, turn after turn: the outcome
// (HAND_OVER, CUT or LEFT) at *at, the instruction it came at, and the
// turns completed.
int run_code(variable_pool* globals, variable_pool* locals, const sl_loop_instruction_s* code,
             const sl_loop_instruction_s* start, const sl_loop_instruction_s** at, int64_t* turns, uint64_t* marks) {
  const sl_loop_instruction_s* pc = start;
  int outcome = 0;
  int error = 0;
  int64_t value = 0;
  uint64_t mark = 0;
  // One indirect jump per instruction, from each handler's end.
#define SL_LOOP_LABEL(name) &&op_##name,
  static const void* const handlers[] = {SL_LOOP_OPERATIONS(SL_LOOP_LABEL)};
#undef SL_LOOP_LABEL
  static_assert(sizeof handlers / sizeof handlers[0] == SL_LOOP_OPERATION_COUNT);
#define NEXT goto* handlers[(++pc)->op]
  goto* handlers[pc->op];
      op_MARK:
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        NEXT;
      op_MARK_MARK:
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        ++pc;
        NEXT;
      op_MARK_JUMP:
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        ++*turns;
        pc = code;
        goto* handlers[pc->op];
      op_MARK_PASS:
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        ++pc;
        outcome = PASSED;
        goto stop;
      op_MARK_IF_FALSE:
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        if (*pc->result == 0) pc = code + pc->code - 1;
        NEXT;
      op_IF_FALSE:
        if (*pc->right == 0) pc = code + pc->code - 1;
        NEXT;
      op_FIF_FALSE:
        if (!script_evaluate::truthy(real_of(*pc->right))) pc = code + pc->code - 1;
        NEXT;
      op_ADD:
        *pc->result = static_cast<int64_t>(static_cast<uint64_t>(*pc->left) + static_cast<uint64_t>(*pc->right));
        NEXT;
      op_SUB:
        *pc->result = static_cast<int64_t>(static_cast<uint64_t>(*pc->left) - static_cast<uint64_t>(*pc->right));
        NEXT;
      op_MUL:
        *pc->result = static_cast<int64_t>(static_cast<uint64_t>(*pc->left) * static_cast<uint64_t>(*pc->right));
        NEXT;
      // As integer_operation: a zero divisor is the operation list's error,
      // and -1 never traps.
      op_DIV: {
        const int64_t left = *pc->left, right = *pc->right;
        if (right == 0) goto hand_over;
        *pc->result = right == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(left)) : left / right;
        NEXT;
      }
      op_MOD: {
        const int64_t left = *pc->left, right = *pc->right;
        if (right == 0) goto hand_over;
        *pc->result = right == -1 ? 0 : left % right;
        NEXT;
      }
      op_EQ: *pc->result = *pc->left == *pc->right; NEXT;
      op_NE: *pc->result = *pc->left != *pc->right; NEXT;
      op_GT: *pc->result = *pc->left > *pc->right; NEXT;
      op_LT: *pc->result = *pc->left < *pc->right; NEXT;
      op_GE: *pc->result = *pc->left >= *pc->right; NEXT;
      op_LE: *pc->result = *pc->left <= *pc->right; NEXT;
      op_SINGLE: *pc->result = *pc->right; NEXT;
      op_NOT: *pc->result = *pc->right == 0; NEXT;
      op_COMPLEMENT: *pc->result = ~*pc->right; NEXT;
      op_OTHER:
        if (!script_evaluate::integer_operation(pc->code, *pc->left, *pc->right, pc->logical_shift, pc->result,
                                                &error) ||
            error < 0)
          goto hand_over;
        NEXT;
      op_SET:
        value = *pc->right;
        goto set_in_place;
      op_SET_ADD:
        value = static_cast<int64_t>(static_cast<uint64_t>(*pc->left) + static_cast<uint64_t>(*pc->right));
        goto set_in_place;
      op_SET_SUB:
        value = static_cast<int64_t>(static_cast<uint64_t>(*pc->left) - static_cast<uint64_t>(*pc->right));
        goto set_in_place;
      op_SET_MUL:
        value = static_cast<int64_t>(static_cast<uint64_t>(*pc->left) * static_cast<uint64_t>(*pc->right));
        goto set_in_place;
      op_SET_OTHER:
        if (!script_evaluate::integer_operation(pc->code, *pc->left, *pc->right, pc->logical_shift, &value, &error) ||
            error < 0)
          goto hand_over;
      set_in_place: {
        *pc->result = value;
        if (fits_int(value)) [[likely]] {
          pc->entry->class_word = VP_CLASS_INTEGER;
          *pc->left = value;
          NEXT;
        }
        outcome = store_through_pool(globals, locals, *pc, true, value);
        if (outcome == 0) NEXT;
        goto stop;
      }
      op_INCREMENT: {
        const int64_t was = *pc->right;
        const int64_t now = script_evaluate::increment_of(was, pc->code == sl_op::INCREMENT);
        *pc->result = pc->prefix ? now : was;
        if (fits_int(now)) [[likely]] {
          pc->entry->class_word = VP_CLASS_INTEGER;
          *pc->right = now;
          NEXT;
        }
        outcome = store_through_pool(globals, locals, *pc, false, now);
        if (outcome == 0) NEXT;
        goto stop;
      }
      op_INCREMENT_TURN: {
        const int64_t was = *pc->right;
        const int64_t now = script_evaluate::increment_of(was, pc->code == sl_op::INCREMENT);
        *pc->result = pc->prefix ? now : was;
        if (!fits_int(now)) goto op_INCREMENT;
        pc->entry->class_word = VP_CLASS_INTEGER;
        *pc->right = now;
        // The mark and jump after it.
        ++pc;
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        ++*turns;
        pc = code;
        goto* handlers[pc->op];
      }
      op_ELEMENT_UPDATE: {
        // The element's checks are made once for the read, the target's
        // read and the store, which each make the same ones on the same
        // element; the registers are left as the five instructions leave them.
        const int64_t position = *pc->right;
        if (position < 0 || position > 0x7FFFFFFF) goto op_LOAD_ELEMENT;
        uint8_t* at = sl_bound_elements::int_element(pc->pool, pc->entry, position);
        if (at == nullptr) goto op_LOAD_ELEMENT;
        int32_t word;
        std::memcpy(&word, at, sizeof word);
        *pc->result = word;
        const sl_loop_instruction_s& change = pc[1];
        const uint64_t left = static_cast<uint64_t>(*change.left), right = static_cast<uint64_t>(*change.right);
        const int64_t now = static_cast<int64_t>(change.op == SL_LOOP_ADD   ? left + right
                                                 : change.op == SL_LOOP_SUB ? left - right
                                                                            : left * right);
        *change.result = now;
        *pc[2].result = word;
        *pc[3].result = now;
        if (!fits_int(now)) {
          // The store's own path, from the target's read on.
          ++pc;
          NEXT;
        }
        const uint32_t stored = static_cast<uint32_t>(now);
        std::memcpy(at, &stored, sizeof stored);
        pc += 4;
        NEXT;
      }
      op_LOAD_ELEMENT: {
        const int64_t position = *pc->right;
        if (position < 0 || position > 0x7FFFFFFF) goto hand_over;
        if (sl_bound_elements::read_int(pc->pool, pc->entry, position, pc->result)) NEXT;
        if (load_through_pool(globals, locals, *pc, pc->result) == 0) NEXT;
        goto hand_over;
      }
      op_STORE_ELEMENT:
        outcome = store_element(globals, locals, *pc, true, *pc->right);
        if (outcome == 0) NEXT;
        goto stop;
      op_STORE_POOL:
        outcome = store_through_pool(globals, locals, *pc, true, *pc->right);
        if (outcome == 0) NEXT;
        goto stop;
      op_INCREMENT_STORED: {
        const int64_t was = *pc->right;
        const int64_t now = script_evaluate::increment_of(was, pc->code == sl_op::INCREMENT);
        *pc->result = pc->prefix ? now : was;
        outcome = pc->operand->subscripted ? store_element(globals, locals, *pc, false, now)
                                           : store_through_pool(globals, locals, *pc, false, now);
        if (outcome == 0) NEXT;
        goto stop;
      }
      op_TEST:
        if (*pc->right != 0) NEXT;
        outcome = LEFT;
        goto stop;
      op_FTEST:
        if (script_evaluate::truthy(real_of(*pc->right))) NEXT;
        outcome = LEFT;
        goto stop;
      op_TO_FLOAT: *pc->result = word_of(static_cast<double>(*pc->right)); NEXT;
      op_TO_INTEGER: *pc->result = script_evaluate::truncate_64(real_of(*pc->right)); NEXT;
      op_CONVERT:
        // An int read as a float, in place (integer_to_double's own step).
        if (pc->real && pc->entry->native_type == static_cast<uint32_t>(VP_TYPE_INT) &&
            (pc->entry->class_word & VP_CLASS_MASK) == VP_CLASS_INTEGER) {
          *pc->result = word_of(static_cast<int32_t>(static_cast<uint64_t>(pc->entry->value.integer) & 0xFFFFFFFFu));
          NEXT;
        }
        if (convert_variable(*pc, pc->result) == 0) NEXT;
        goto hand_over;
      op_FADD: *pc->result = word_of(real_of(*pc->left) + real_of(*pc->right)); NEXT;
      op_FSUB: *pc->result = word_of(real_of(*pc->left) - real_of(*pc->right)); NEXT;
      op_FMUL: *pc->result = word_of(real_of(*pc->left) * real_of(*pc->right)); NEXT;
      op_FNOT: *pc->result = word_of(!script_evaluate::truthy(real_of(*pc->right))); NEXT;
      op_FOTHER: {
        double value = 0.0;
        if (!script_evaluate::float_operation(pc->code, real_of(*pc->left), real_of(*pc->right), &value, &error) ||
            error < 0)
          goto hand_over;
        *pc->result = word_of(value);
        NEXT;
      }
      op_FSET:
      op_FSET_OTHER: {
        double value = real_of(*pc->right);
        if (pc->op == SL_LOOP_FSET_OTHER &&
            (!script_evaluate::float_operation(pc->code, real_of(*pc->left), value, &value, &error) || error < 0))
          goto hand_over;
        // set_value's own steps for a float variable.
        *pc->result = word_of(value);
        pc->entry->class_word = VP_CLASS_FLOAT;
        *pc->left = *pc->result;
        NEXT;
      }
      op_FINCREMENT: {
        const double was = real_of(*pc->right);
        const double now = pc->code == sl_op::INCREMENT ? was + 1.0 : was - 1.0;
        *pc->result = word_of(pc->prefix ? now : was);
        pc->entry->class_word = VP_CLASS_FLOAT;
        *pc->right = word_of(now);
        NEXT;
      }
      op_LOAD_FLOAT_ELEMENT: {
        const int64_t position = *pc->right;
        if (position < 0 || position > 0x7FFFFFFF) goto hand_over;
        double value = 0.0;
        if (sl_bound_elements::read_float(pc->pool, pc->entry, position, &value)) {
          *pc->result = word_of(value);
          NEXT;
        }
        if (load_float_through_pool(*pc, position, pc->result) == 0) NEXT;
        goto hand_over;
      }
      op_STORE_FLOAT_ELEMENT:
      op_STORE_FLOAT_POOL:
        outcome = store_float(*pc, true, real_of(*pc->right));
        if (outcome == 0) NEXT;
        goto stop;
      op_FINCREMENT_STORED: {
        const double was = real_of(*pc->right);
        const double now = pc->code == sl_op::INCREMENT ? was + 1.0 : was - 1.0;
        *pc->result = word_of(pc->prefix ? now : was);
        outcome = store_float(*pc, false, now);
        if (outcome == 0) NEXT;
        goto stop;
      }
      op_JUMP:
        ++*turns;
        pc = code - 1;
        NEXT;
      op_TEXT_COMPARE: {
        const sl_bound_integer::integer_run_s run{globals, locals, nullptr};
        std::string_view left, right;
        if (!sl_bound_integer::read_plain_text(run, *pc->form, pc->rule->left, &left) ||
            !sl_bound_integer::read_plain_text(run, *pc->form, pc->rule->right, &right))
          goto hand_over;
        *pc->result = sl_bound_integer::text_comparison(pc->rule->op, left, right);
        NEXT;
      }
      op_TEXT_EQUAL:
        *pc->result = text_equal(*pc);
        NEXT;
      op_TEXT_EQUAL_IF: {
        const bool truth = text_equal(*pc);
        *pc->result = truth;
        ++pc;
        mark = (mark & static_cast<uint64_t>(*pc->left)) | static_cast<uint64_t>(*pc->right);
        if (!truth) pc = code + pc->code - 1;
        NEXT;
      }
      op_TEXT_LITERAL: {
        // read_plain_text's steps for a string variable, in place.
        const vp_string_s& string = pc->entry->value.string;
        const char* text = string.offset > 0 ? record_text(pc->pool, string.offset) : nullptr;
        const std::string_view named = text != nullptr && string.length > 0
                                           ? std::string_view(text, strnlen(text, size_t(string.length)))
                                           : std::string_view();
        const sl_bound_rule_s& rule = *pc->rule;
        const std::string_view literal = pc->form->texts[size_t(pc->real ? rule.left.index : rule.right.index)];
        *pc->result = pc->real ? sl_bound_integer::text_comparison(rule.op, literal, named)
                               : sl_bound_integer::text_comparison(rule.op, named, literal);
        NEXT;
      }
      // A comparison that is the loop's test: the loop is left when it is 0.
#define SL_LOOP_COMPARE_TEST(name, compare)   \
  op_##name##_TEST:                           \
  if ((*pc->result = *pc->left compare *pc->right)) NEXT; \
  outcome = LEFT;                             \
  goto stop;
      SL_LOOP_COMPARE_TEST(EQ, ==)
      SL_LOOP_COMPARE_TEST(NE, !=)
      SL_LOOP_COMPARE_TEST(GT, >)
      SL_LOOP_COMPARE_TEST(LT, <)
      SL_LOOP_COMPARE_TEST(GE, >=)
      SL_LOOP_COMPARE_TEST(LE, <=)
#undef SL_LOOP_COMPARE_TEST
      op_PASS:
        outcome = PASSED;
        goto stop;
#undef NEXT
hand_over:
  outcome = HAND_OVER;
stop:
  *at = pc;
  *marks = mark;
  return outcome;
}

// A variable's record as the bound paths' guards take it (its native type,
// and a plain variable holding its reads' class or none), or null.
[[gnu::always_inline]] inline vp_entry_s* guarded_record(const sl_loop_variable_s& variable, variable_pool* pool) {
  vp_entry_s* entry = pool != nullptr ? pool->get_record(variable.bound.index) : nullptr;
  if (entry == nullptr || entry->native_type != variable.bound.native) return nullptr;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (!variable.array && storage != variable.storage && storage != 0) return nullptr;
  return entry;
}

// Whether the records the instructions were given are still the variables'
// records (their pools the same, each pool's entries where they were and as
// many) and each still passes its guard.
bool same_records(const sl_loop_code_s& loop, variable_pool* globals, variable_pool* locals) {
  // (Filled once, it holds every variable: the variables never change.)
  if (loop.resolved.empty() && !loop.variables.empty()) return false;
  variable_pool* const pools[2] = {globals, locals};
  for (int p = 0; p < 2; ++p) {
    if (loop.resolved_needed[p] == 0) continue;
    if (pools[p] != loop.resolved_pools[p] || pools[p]->entries.pointer != loop.resolved_blocks[p] ||
        pools[p]->entries.used < loop.resolved_needed[p])
      return false;
  }
  for (const sl_loop_record_s& record : loop.resolved) {
    const uint32_t storage = record.entry->class_word & record.class_mask;
    if (record.entry->native_type != record.native || (storage != record.storage && storage != 0)) return false;
  }
  return true;
}

// The instructions given the records of this run: false when a guard fails.
bool resolve(sl_loop_code_s& loop, variable_pool* globals, variable_pool* locals) {
  const size_t variables = loop.variables.size();
  vp_entry_s* entries[MAX_SLOTS];
  variable_pool* pools[MAX_SLOTS];
  int32_t needed[2] = {0, 0};
  for (size_t v = 0; v < variables; ++v) {
    const sl_loop_variable_s& variable = loop.variables[v];
    const int p = variable.bound.source == SL_BOUND_GLOBAL ? 0 : 1;
    pools[v] = p == 0 ? globals : locals;
    entries[v] = guarded_record(variable, pools[v]);
    if (entries[v] == nullptr) return false;
    const int32_t index = static_cast<int32_t>(entries[v] - static_cast<vp_entry_s*>(pools[v]->entries.pointer));
    needed[p] = std::max(needed[p], index + 1);
  }
  for (sl_loop_instruction_s& code : loop.code) {
    if (code.left_slot < 0) code.left = &entries[-1 - code.left_slot]->value.integer;
    if (code.right_slot < 0) code.right = &entries[-1 - code.right_slot]->value.integer;
    if (code.variable < 0) {
      code.entry = entries[-1 - code.variable];
      code.pool = pools[-1 - code.variable];
    }
  }
  loop.resolved.resize(variables);
  for (size_t v = 0; v < variables; ++v) {
    const sl_loop_variable_s& variable = loop.variables[v];
    loop.resolved[v] = sl_loop_record_s{entries[v], variable.bound.native, variable.array ? 0u : VP_CLASS_MASK,
                                        variable.array ? 0u : variable.storage};
  }
  variable_pool* const both[2] = {globals, locals};
  for (int p = 0; p < 2; ++p) {
    loop.resolved_pools[p] = both[p];
    loop.resolved_blocks[p] = needed[p] > 0 ? both[p]->entries.pointer : nullptr;
    loop.resolved_needed[p] = needed[p];
  }
  return true;
}

}  // namespace

int sl_bound::run_loop(script& object, sl_call_state_s& state, int statement, int* next) {
  sl_bound_program_s& program = *object.execute.bound;
  sl_statement_plan_s& plan = program.plans[size_t(statement)];
  if (plan.loop < 0) {
    if (plan.loop == sl_statement_plan_s::LOOP_NONE) return LOOP_NOT_RUN;
    plan.loop = compile_loop(object, program, statement);
    if (plan.loop == sl_statement_plan_s::LOOP_UNKNOWN && ++plan.loop_tries >= MAX_TRIES)
      plan.loop = sl_statement_plan_s::LOOP_NONE;
    if (plan.loop < 0) return LOOP_NOT_RUN;
  }
  return run_unit(object, state, program.loops[size_t(plan.loop)], 0, next);
}

int sl_bound::run_loop_from(script& object, sl_call_state_s& state, const sl_statement_plan_s& plan, int* next) {
  sl_bound_program_s& program = *object.execute.bound;
  if (plan.entry_loop < 0 || size_t(plan.entry_loop) >= program.loops.size()) return LOOP_NOT_RUN;
  return run_unit(object, state, program.loops[size_t(plan.entry_loop)], plan.entry_step, next);
}

int sl_bound::run_unit(script& object, sl_call_state_s& state, sl_loop_code_s& loop, int entry, int* next) {
  sl_bound_program_s& program = *object.execute.bound;
  if (loop.forms != program.forms.data() || loop.running) return LOOP_NOT_RUN;
  const sl_loop_statement_s* steps = loop.statements.data();
  const int count = static_cast<int>(loop.statements.size());
  // The level outside the loop's block: from a statement of the body, its
  // own less its depth, with the blocks it lies in the loop's and its ifs'.
  int level = state.level;
  if (entry > 0) {
    if (entry >= count) return LOOP_NOT_RUN;
    const sl_loop_statement_s& first = steps[entry];
    level -= first.depth;
    if (level < 0 || level + 1 + loop.deepest >= SL_BLOCK_LEVELS) return LOOP_NOT_RUN;
    const sl_brace_s& own = state.blocks[level + 1];
    if (own.opener != loop.opener || own.keyword != loop.keyword) return LOOP_NOT_RUN;
    for (int inside = first.parent; inside > 0; inside = steps[inside].parent) {
      const sl_brace_s& block = state.blocks[level + steps[inside].depth + 1];
      if (block.opener != steps[inside].statement || block.keyword != SL_KEYWORD_IF) return LOOP_NOT_RUN;
    }
  }
  // The closing brace's own check, made by the short path each turn, and
  // the block levels the ifs open.
  if (state.call->depth != 0 && level + 1 <= 1) return LOOP_NOT_RUN;
  if (level + 1 + loop.deepest >= SL_BLOCK_LEVELS) return LOOP_NOT_RUN;

  // The variables, checked as the bound paths' guards check them: nothing
  // in the loop changes a record's type or class but its own stores, and no
  // store adds an entry, so the records stay where they are. A call passed
  // to the short path may have changed any of them: they are checked again
  // at each take-over, against the records the instructions were given.
  variable_pool* globals = object.globals.get();
  variable_pool* locals = state.frame != nullptr ? state.frame->pool : nullptr;
  if (!same_records(loop, globals, locals) && !resolve(loop, globals, locals)) return LOOP_NOT_RUN;
  const int pool_mark = object.working_pool()->get_pool_size();

  loop.running = true;
  const sl_loop_instruction_s* at = nullptr;
  int64_t turns = 0;
  uint64_t mark = 0;
  const int outcome =
      run_code(globals, locals, loop.code.data(), loop.code.data() + steps[entry].first, &at, &turns, &mark);
  loop.running = false;
  const marks_s marks = loop.branches ? marks_of(mark) : marks_s{};

  // The statement the code stopped in; the last one done, the last that set
  // the value, and the block mark the short path would have left.
  const int stopped = at->statement;
  const int64_t* registers = loop.registers.data();
  int done = stopped, valued = stopped, opened = -1;
  bool numbers = false;
  if (outcome == HAND_OVER || outcome == PASSED) {
    if (loop.branches) {
      done = marks.last;
      valued = marks.valued;
      opened = marks.opened;
      numbers = marks.numbers;
    } else {
      // Straight through: the statement before, or the closing brace of the
      // turn before.
      done = stopped > 0 ? stopped - 1 : turns > 0 ? count - 1 : -1;
      valued = done;
      while (valued > 0 && steps[valued].value == SL_LOOP_VALUE_KEPT) --valued;
    }
  } else if (loop.branches) {
    opened = steps[done].opened >= 0 ? steps[done].opened : marks.opened;
    numbers = marks.numbers || steps[done].numbers;
  }
  if (!loop.branches) {
    if (done >= 0) opened = steps[done].opened >= 0 ? steps[done].opened : loop.opened_after_close;
    numbers = loop.first_numbers >= 0 && (turns > 0 || done >= loop.first_numbers);
  }
  // The loop's test is true but when it was the last done.
  const bool truth = done == 0 ? truth_of(steps[0], registers) : true;

  if (done >= 0) {
    const sl_loop_statement_s& last = steps[done];
    state.previous = last.statement;
    state.call_debug[0] = state.call_debug[1] = 0;
    state.pool_mark = pool_mark;
    if (valued >= 0) {
      const sl_loop_statement_s& step = steps[valued];
      state.value = sl_statement_value_s{};
      if (step.value == SL_LOOP_VALUE_RULES) {
        state.value.type = step.last_kind == SL_BOUND_INTEGER ? VP_BASE_INTEGER : VP_BASE_FLOAT;
        state.value.integer = step.integer_slot >= 0 ? registers[step.integer_slot] : 0;
        if (step.real_slot >= 0) state.value.real = real_of(registers[step.real_slot]);
        state.value.truth = truth_of(step, registers);
        state.value.truncated = valued == done && outcome == CUT;
      } else {
        state.value.truth = step.truth;
      }
    }
    state.blocks[level + 1] =
        sl_brace_s{truth ? loop.keyword : 0, 0, loop.opener, {static_cast<uint32_t>(loop.closing), 0}};
    // The blocks of the ifs around the statement, and of an if just found false.
    int depth = 0;
    switch (last.kind) {
      case SL_LOOP_STEP_TEST: depth = truth ? 1 : 0; break;
      case SL_LOOP_STEP_RULES:
      case SL_LOOP_STEP_IF_END: depth = last.depth; break;
      case SL_LOOP_STEP_IF: depth = truth_of(last, registers) ? last.depth + 1 : last.depth; break;
      default: depth = 0; break;
    }
    int inside = last.kind == SL_LOOP_STEP_IF ? done : last.parent;
    for (; inside > 0; inside = steps[inside].parent) {
      const sl_loop_statement_s& opener = steps[inside];
      const bool open = inside != done || truth_of(opener, registers);
      state.blocks[level + opener.depth + 1] = sl_brace_s{open ? static_cast<uint32_t>(SL_KEYWORD_IF) : 0u, 0,
                                                          opener.statement, {static_cast<uint32_t>(opener.closing), 0}};
    }
    if (opened >= 0) state.block_opened = opened != 0;
    state.level = level + depth;
    // A statement of the number path has the working pool cut back to
    // where it stood, as the executor does after a general evaluation.
    if (numbers) object.working_pool()->set_last_position_and_truncate(pool_mark);
  }
  if (outcome == HAND_OVER || outcome == PASSED) {
    state.statement = steps[stopped].statement;
    return outcome == PASSED ? LOOP_PASSED : LOOP_STOPPED;
  }
  if (outcome == CUT) object.execute_warn_truncated(steps[done].statement);
  if (done == 0 && !truth) {
    // The test is false: past the block, as the short path leaves it.
    if (loop.keyword == SL_KEYWORD_FOR) sl_for_clear(state, loop.opener);
    state.level = level;
    *next = loop.closing + 1;
  } else {
    // A store cut its value: on after that statement.
    const sl_loop_statement_s& last = steps[done];
    if (last.kind == SL_LOOP_STEP_CLOSE)
      *next = loop.opener;
    else if (last.kind == SL_LOOP_STEP_IF && !truth_of(last, registers))
      *next = last.false_next;
    else
      *next = last.statement + 1;
  }
  return outcome == CUT ? LOOP_WARNED : LOOP_ON;
}
