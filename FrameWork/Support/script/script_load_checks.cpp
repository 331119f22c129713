// The statement parser's tests on the working terms: the shape of a
// statement (declaration, conditional, assignment, call), the syntax checks
// that reject malformed ones, and the list of undefined symbols.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_load_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

using namespace script_load;

namespace {

// The shape tests answer 0 for a name with four or more subscripts, while test_valid_statement_a
// turns the same case into an error with its own message.
constexpr int MAX_SUBSCRIPTS = 3;
constexpr size_t SYMBOL_LIST_LIMIT = 511;

// Undefined symbols count as variables because statements are classified before
// test_undefined_symbols runs. Without this, a misspelt name would be reported as a malformed
// statement and not by its name.
bool is_variable(const sl_term_s& term) {
  return term.type == SL_TERM_VARIABLE || term.type == SL_TERM_UNDEFINED_SYMBOL;
}
bool is_end(const sl_term_s& term, uint32_t subtype) { return term.type == SL_TERM_EOS && term.value == subtype; }
bool is_step(const sl_term_s& term) {
  return term.type == SL_TERM_UNARY && (term.value == NW_RESULT_INCREMENT || term.value == NW_RESULT_DECREMENT);
}
bool is_operator(const sl_term_s& term) { return term.type == SL_TERM_OPERATOR || term.type == SL_TERM_UNARY; }
// The list holds term types only; a test that also depends on the value of an end term needs
// is_end beside it.
bool type_in(const sl_term_s& term, std::initializer_list<uint32_t> types) {
  for (uint32_t type : types)
    if (term.type == type) return true;
  return false;
}

}  // namespace

// ---- Small tests ----

int script::is_unary_operator(uint32_t code) {
  // Plus and minus are in the list although they also join two operands. The callers use this
  // answer to decide whether an operator may directly follow another one, as the minus does in "a
  // * -b".
  return code == NW_RESULT_LOGICAL_NOT || code == NW_RESULT_MATH_PLUS || code == NW_RESULT_MATH_MINUS ||
                 code == NW_RESULT_MATH_INVERT || code == NW_RESULT_INCREMENT || code == NW_RESULT_DECREMENT
             ? 1
             : 0;
}

int script::does_keyword_require_group(uint32_t code) {
  return code == SL_KEYWORD_ELSEIF || code == SL_KEYWORD_FOR || code == SL_KEYWORD_IF || code == SL_KEYWORD_SWITCH ||
                 code == SL_KEYWORD_WHILE
             ? 1
             : 0;
}

int script::process_group_is_value(uint32_t type) {
  return type == SL_TERM_FUNCTION || type == SL_TERM_VARIABLE || type == SL_TERM_LITERAL || type == SL_TERM_GROUP ? 1
                                                                                                                  : 0;
}

namespace {

// The terms before the group descriptors.
int body_end(const sl_program_s& p) {
  // With a descriptor count of 0 the first-descriptor byte is not consulted and the term count is
  // the limit. Loops that ran past this index would read group descriptors as if they were terms
  // of the statement.
  return p.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT] ? p.terms[0].kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR]
                                                             : p.term_count;
}

const sl_term_s& top_end(const sl_program_s& p) {
  // The control byte is one past the last top-level term, so a value of 5 gives term 4. For 0 or 1
  // there is no such term, and control term 0 is returned to keep the index from going below the
  // array.
  int end_of_top = p.terms[0].kind_bytes[SL_CONTROL_END_OF_TOP];
  return p.terms[end_of_top > 1 ? end_of_top - 1 : 0];
}

// The first end term from term 1, or null.
const sl_term_s* first_end(const sl_program_s& p) {
  int limit = body_end(p);
  for (int t = 1; t < limit && t < SL_MAX_WORDS; t++)
    if (p.terms[t].type == SL_TERM_EOS) return &p.terms[t];
  return nullptr;
}

// Subscript terms directly after term t.
int subscripts_after(const sl_program_s& p, int t) {
  // Counting stops at the first term of another type, with no index limit of its own, so it relies
  // on a different term following the run. For a name at term 1 with two subscripts the result is
  // 2, and the term after them is 4.
  int count = 0;
  while (p.terms[t + 1 + count].type == SL_TERM_SUBSCRIPT) count++;
  return count;
}

}  // namespace

int script::is_declaration() { return program.terms[1].type == SL_TERM_TYPE ? 1 : 0; }

int script::is_function_declaration() {
  const sl_term_s* t = program.terms;
  // A group takes a single top-level term whatever it contains, which is why the "{" of a function
  // is found at term 4: type, name, group, brace.
  return t[1].type == SL_TERM_TYPE && is_variable(t[2]) && t[3].type == SL_TERM_GROUP &&
                 is_end(t[4], SL_EOS_BLOCK_OPEN)
             ? 1
             : 0;
}

int script::is_prototype_declaration() {
  const sl_term_s* t = program.terms;
  // Unlike the function test, this one insists on an undefined name. When the name is already a
  // variable, load_classify falls through to declaration_syntax_check, which reports it as already
  // defined.
  return t[1].type == SL_TERM_TYPE && t[2].type == SL_TERM_UNDEFINED_SYMBOL && t[3].type == SL_TERM_GROUP &&
                 is_end(t[4], SL_EOS_END)
             ? 1
             : 0;
}

int script::is_statement_empty() { return is_end(program.terms[1], SL_EOS_END) ? 1 : 0; }

int script::is_expression_brace_level_in() {
  const sl_term_s& end = top_end(program);
  // The end term's own value is returned, not just 1, because load_open_block has to tell a real
  // "{" from an implied block.
  if (end.type == SL_TERM_EOS && (end.value == SL_EOS_BLOCK_OPEN || end.value == SL_EOS_IMPLIED))
    return static_cast<int>(end.value);
  return 0;
}

int script::is_expression_brace_level_out() { return is_end(top_end(program), SL_EOS_BLOCK_CLOSE) ? 1 : 0; }

int script::is_statement() {
  const sl_term_s* end = first_end(program);
  if (!end) return 0;
  // A keyword statement may end with a label, a brace or an implied block as well as ";".
  // Everything else needs ";", so "x = 1 {" is no statement here, and load_classify then rejects
  // it through is_assignment.
  if (program.terms[1].type == SL_TERM_KEYWORD)
    return end->value == SL_EOS_LABEL || end->value == SL_EOS_BLOCK_OPEN || end->value == SL_EOS_END ||
                   end->value == SL_EOS_IMPLIED
               ? 1
               : 0;
  return end->value == SL_EOS_END ? 1 : 0;
}

int script::is_assignment() {
  // This is looser than is_lvalue_statement: it looks only at how the statement begins, not at the
  // right side or the end term. That lets load_classify recognise an assignment that ends wrongly.
  const sl_term_s* t = program.terms;
  if (is_step(t[1])) return is_variable(t[2]) ? 1 : 0;
  if (!is_variable(t[1])) return 0;
  int subscripts = subscripts_after(program, 1);
  if (subscripts > MAX_SUBSCRIPTS) return 0;
  const sl_term_s& after = t[2 + subscripts];
  return is_step(after) || after.type == SL_TERM_ASSIGNMENT ? 1 : 0;
}

int script::is_lvalue_statement(char* message) {
  const sl_program_s& p = program;
  const sl_term_s* t = p.terms;
  // Clearing the text first lets load_compile tell a described failure from a plain one by its
  // first character. The buffer must hold at least 38 bytes, the longer message with its
  // terminator.
  if (message) message[0] = 0;
  if (is_step(t[1])) return is_variable(t[2]) && t[3].type == SL_TERM_EOS ? 1 : 0;
  if (!is_variable(t[1])) return 0;
  int subscripts = subscripts_after(p, 1);
  if (subscripts > MAX_SUBSCRIPTS) return 0;
  // The term after the name and its subscripts: in "a[1][2] = 3;" the subscripts are terms 2 and
  // 3, so the assignment is at 4.
  int at = 2 + subscripts;
  if (is_step(t[at])) return t[at + 1].type == SL_TERM_EOS ? 1 : 0;
  if (t[at].type != SL_TERM_ASSIGNMENT) return 0;
  // The right side runs to the end term ";".
  const int limit = body_end(p);
  for (int k = at + 1; k < limit; k++) {
    const sl_term_s& term = t[k];
    // The first end term settles the answer, so nothing stored after it is examined. Reaching the
    // limit without one gives 0.
    if (term.type == SL_TERM_EOS) return term.value == SL_EOS_END ? 1 : 0;
    const sl_term_s& next = t[k + 1];
    // Two operands side by side have no operator to join them. A function after a literal, as in
    // "x = 5 f(1);", passes test_valid_statement_a, so it is caught here and the message reaches
    // the log through load_compile.
    if (term.type == SL_TERM_LITERAL &&
        type_in(next, {SL_TERM_KEYWORD, SL_TERM_FUNCTION, SL_TERM_VARIABLE, SL_TERM_UNDEFINED_SYMBOL,
                       SL_TERM_SUBSCRIPT, SL_TERM_LITERAL})) {
      if (message) std::strcpy(message, "Invalid item to the right of literal");
      return 0;
    }
    // The list leaves out subscripts, which may follow a variable but not a literal.
    if (is_variable(term) && type_in(next, {SL_TERM_KEYWORD, SL_TERM_FUNCTION, SL_TERM_VARIABLE,
                                            SL_TERM_UNDEFINED_SYMBOL, SL_TERM_LITERAL})) {
      if (message) std::strcpy(message, "Invalid item to the right of variable");
      return 0;
    }
  }
  return 0;
}

int script::is_non_lvalue_statement() {
  const sl_term_s* t = program.terms;
  // A call through a name that is not a known function still counts as an expression. If the name
  // is undefined, test_undefined_symbols reports it later, when the statement is compiled.
  if (is_variable(t[1]) && t[2].type == SL_TERM_GROUP && is_end(t[3], SL_EOS_END)) return 1;
  const sl_term_s* end = first_end(program);
  return t[1].type == SL_TERM_FUNCTION && end && end->value == SL_EOS_END ? 1 : 0;
}

// ---- Conditionals ----

namespace {

// The rest of a condition: no assignment (but in for), no "->", and no
// run of operators beyond a sign or negation.
int check_condition_rest(const sl_program_s& p, bool is_for) {
  const int limit = body_end(p);
  for (int t = 2; t < limit; t++) {
    const sl_term_s& term = p.terms[t];
    const sl_term_s& next = p.terms[t + 1];
    // The error depends on what follows: "a = -b" gives the operator message, "a = b" the one
    // about assignment in an expression.
    if (term.type == SL_TERM_ASSIGNMENT && !is_for)
      return syntax(is_operator(next) ? MESSAGE_BAD_OPERATORS : MESSAGE_ASSIGNMENT_IN_EXPRESSION);
    if (term.type == SL_TERM_UNARY && term.value == NW_RESULT_MEMBER_POINTER)
      return syntax(MESSAGE_OPERATOR_NOT_SUPPORTED);
    if (term.type != SL_TERM_OPERATOR) continue;
    const bool sign = script::is_unary_operator(term.value) != 0;
    // A sign may follow a joining operator, but nothing may follow a sign: "a * -b" passes, while
    // "a - -b" and "a * / b" fail.
    if (is_operator(next) && (sign || !script::is_unary_operator(next.value))) return syntax(MESSAGE_BAD_OPERATORS);
    // The inside of a group is stored after the statement's end term, so an operator directly
    // behind an end term has no left operand. "if (/ b) {" fails here; a sign in that place is
    // allowed.
    if (!sign && p.terms[t - 1].type == SL_TERM_EOS) return syntax(MESSAGE_BAD_OPERATORS);
  }
  return 0;
}

// Shifting down makes the sub-kind a small number that can share the return value with negative
// error codes. load_classify shifts it back up by 24 bits into the statement word.
constexpr int sub_kind(uint32_t word) { return static_cast<int>((word & SEP_SUBKIND_MASK) >> 24); }

}  // namespace

int script::is_conditional() {
  const sl_program_s& p = program;
  const sl_term_s* t = p.terms;
  // Three outcomes share the result: 0 for no conditional, a negative error, or a positive
  // sub-kind for the statement word.
  if (t[1].type != SL_TERM_KEYWORD) return 0;
  switch (t[1].value) {
    case SL_KEYWORD_ELSEIF:
    case SL_KEYWORD_FOR:
    case SL_KEYWORD_IF:
    case SL_KEYWORD_WHILE: {
      if (t[2].type != SL_TERM_GROUP) return syntax(MESSAGE_EXPECTED_GROUP);
      // An implied block is accepted as a shape here, but load_open_block later refuses it with a
      // message asking for braces.
      if (!is_end(t[3], SL_EOS_BLOCK_OPEN) && !is_end(t[3], SL_EOS_IMPLIED))
        return syntax(MESSAGE_EXPECTED_BRACE_OR_IMPLIED);
      int result = check_condition_rest(p, t[1].value == SL_KEYWORD_FOR);
      return result < 0 ? result : sub_kind(SEP_CONDITION_REQUIRED);
    }
    case SL_KEYWORD_SWITCH:
      if (t[2].type != SL_TERM_GROUP) return syntax(MESSAGE_EXPECTED_GROUP);
      if (!is_end(t[3], SL_EOS_BLOCK_OPEN)) return syntax(MESSAGE_EXPECTED_BRACE);
      return sub_kind(SEP_CONDITION_REQUIRED);
    case SL_KEYWORD_DO:
      // Without an application record, or with its dev_flag at 0, "do" is refused before its brace
      // is even looked at.
      if (support::app() == nullptr || support::app()->dev_flag == 0) return code(MESSAGE_NOT_SUPPORTED);
      if (!is_end(t[2], SL_EOS_BLOCK_OPEN)) return syntax(MESSAGE_EXPECTED_BRACE);
      return sub_kind(SEP_CONDITION_NONE);
    case SL_KEYWORD_ELSE:
      if (!is_end(t[2], SL_EOS_BLOCK_OPEN) && !is_end(t[2], SL_EOS_IMPLIED))
        return syntax(MESSAGE_EXPECTED_BRACE_OR_IMPLIED);
      return sub_kind(SEP_CONDITION_NONE);
    case SL_KEYWORD_BREAK:
    case SL_KEYWORD_CONTINUE:
      if (!is_end(t[2], SL_EOS_END)) return syntax(MESSAGE_EXPECTED_END);
      return sub_kind(SEP_CONDITION_FLOW);
    case SL_KEYWORD_RETURN:
    case SL_KEYWORD_EXIT:
      // These two may carry an expression, so the last top-level term is tested; "break" and
      // "continue" must have their ";" directly at term 2.
      if (!is_end(top_end(p), SL_EOS_END)) return syntax(MESSAGE_EXPECTED_END);
      return sub_kind(SEP_CONDITION_RETURN);
    case SL_KEYWORD_CASE: {
      // The value of a case can take several terms, so the end is searched for and not expected at
      // a fixed index.
      const sl_term_s* end = first_end(p);
      if (!end) return code(MESSAGE_UNKNOWN);
      if (end->value != SL_EOS_LABEL) return syntax(MESSAGE_EXPECTED_LABEL_END);
      return sub_kind(SEP_CONDITION_CASE);
    }
    case SL_KEYWORD_DEFAULT:
      if (!is_end(t[2], SL_EOS_LABEL)) return syntax(MESSAGE_EXPECTED_LABEL_END);
      return sub_kind(SEP_CONDITION_DEFAULT);
    default:
      return 0;
  }
}

// ---- Syntax checks ----

namespace {

// The inside of a for statement's group: initialiser ";" condition ";"
// increment.
int check_for(const sl_program_s& p) {
  const sl_term_s& group = p.terms[2];
  if (group.type != SL_TERM_GROUP) return syntax(MESSAGE_EXPECTED_GROUP);
  // The group's bytes give the start and length of its inside, which is stored away from the
  // top-level terms. Semicolons there are next terms, not end terms. "i = 0; i < 3; i++" has two
  // and passes; empty parts are not rejected by this count.
  int first = group.kind_bytes[SL_GROUP_FIRST_TERM];
  int count = group.kind_bytes[SL_GROUP_TERM_COUNT];
  int semicolons = 0;
  for (int t = first; t < first + count; t++)
    if (p.terms[t].type == SL_TERM_NEXT && p.terms[t].value == SL_NEXT_SEMICOLON) semicolons++;
  return semicolons == 2 ? 0 : syntax(MESSAGE_BAD_FOR);
}

// The rules on a next term; the for statement's own semicolons are exempt.
bool next_term_fails(const sl_program_s& p, int t, bool declaration) {
  const sl_term_s& term = p.terms[t];
  const sl_term_s& next = p.terms[t + 1];
  if (t < 2 || term.order == 0) return true;
  if (type_in(p.terms[t - 1], {SL_TERM_KEYWORD, SL_TERM_OPERATOR, SL_TERM_ASSIGNMENT, SL_TERM_NEXT, SL_TERM_EOS}))
    return true;
  // Outside parentheses a separator belongs only in a declaration: "int a, b;" passes this line,
  // "a, b;" does not.
  if (term.level == 0 && !declaration) return true;
  return next.type == SL_TERM_NEXT || next.type == SL_TERM_EOS;
}

}  // namespace

int script::test_valid_statement_a() {
  const sl_program_s& p = program;
  const sl_term_s* t = p.terms;
  // The limit takes in the insides of groups, so nested expressions go through the same neighbour
  // rules as the top level.
  const int limit = body_end(p);
  const bool keyword_start = t[1].type == SL_TERM_KEYWORD;
  const bool is_for = keyword_start && t[1].value == SL_KEYWORD_FOR;
  const bool declaration = t[1].type == SL_TERM_TYPE;
  const int bad = syntax(MESSAGE_BAD_STATEMENT);
  int assignments = 0;
  for (int k = 1; k < limit; k++) {
    const sl_term_s& term = t[k];
    const sl_term_s& next = t[k + 1];
    switch (term.type) {
      case SL_TERM_OPERATOR:
        if (next.type == SL_TERM_KEYWORD) return bad;
        if (next.type == SL_TERM_OPERATOR && (is_unary_operator(term.value) || !is_unary_operator(next.value)))
          return bad;
        if (type_in(next, {SL_TERM_UNARY, SL_TERM_ASSIGNMENT, SL_TERM_SUBSCRIPT, SL_TERM_NEXT, SL_TERM_EOS}))
          return bad;
        break;
      case SL_TERM_VARIABLE:
      case SL_TERM_UNDEFINED_SYMBOL: {
        // Subscripts are skipped to reach the real neighbour: in "a[1] b" the name is compared
        // with "b", and the statement fails.
        int subscripts = subscripts_after(p, k);
        if (subscripts > MAX_SUBSCRIPTS) return syntax(MESSAGE_TOO_MANY_SUBSCRIPTS);
        if (type_in(t[k + 1 + subscripts],
                    {SL_TERM_KEYWORD, SL_TERM_VARIABLE, SL_TERM_UNDEFINED_SYMBOL, SL_TERM_LITERAL}))
          return bad;
        break;
      }
      case SL_TERM_LITERAL:
        // A label end is not in the list, so "case 1:" passes, while a literal directly before a
        // brace fails.
        if (type_in(next, {SL_TERM_KEYWORD, SL_TERM_VARIABLE, SL_TERM_UNDEFINED_SYMBOL, SL_TERM_SUBSCRIPT,
                           SL_TERM_LITERAL, SL_TERM_GROUP}) ||
            is_end(next, SL_EOS_BLOCK_OPEN) || is_end(next, SL_EOS_BLOCK_CLOSE))
          return bad;
        break;
      case SL_TERM_GROUP:
        if (type_in(next, {SL_TERM_KEYWORD, SL_TERM_FUNCTION, SL_TERM_VARIABLE, SL_TERM_UNDEFINED_SYMBOL,
                           SL_TERM_SUBSCRIPT, SL_TERM_LITERAL, SL_TERM_GROUP}))
          return bad;
        break;
      case SL_TERM_NEXT:
        if (is_for && term.value == SL_NEXT_SEMICOLON) break;
        if (next_term_fails(p, k, declaration)) return bad;
        break;
      case SL_TERM_ASSIGNMENT: {
        if (is_for) break;  // its initialiser and increment assign
        // Level above 0 means inside a group: "x = (y = 2);" is refused with the operator named in
        // the detail text. At level 0, "x = y = 2;" gets past this and fails on the count below.
        if (term.level > 0) {
          char text[8] = "";
          xString::operator_to_string(term.value, text);
          set_extended_error_data("['%s']", text);
          return syntax(MESSAGE_OPERATOR_NOT_SUPPORTED);
        }
        if (assignments++ > 0) return syntax(MESSAGE_EXTRA_ASSIGNMENT);
        break;
      }
      case SL_TERM_KEYWORD:
        if (keyword_start && k > 1) return bad;
        break;
      default:
        break;
    }
  }
  if (keyword_start && t[1].value == SL_KEYWORD_BREAK && !is_end(t[2], SL_EOS_END)) return syntax(MESSAGE_EXPECTED_END);
  if (is_for) return check_for(p);
  return 0;
}

int script::declaration_syntax_check() {
  const sl_term_s* t = program.terms;
  // Term 1 is the type, which load_classify has already confirmed, so the names start at 2.
  int k = 2;
  for (;;) {
    if (t[k].type == SL_TERM_VARIABLE) {
      char name[80] = "";
      load_link_variable_name(static_cast<int>(t[k].kind), static_cast<int>(t[k].index), name, sizeof name);
      set_extended_error_data("['%s']", name);
      return syntax(MESSAGE_ALREADY_DEFINED);
    }
    if (t[k].type != SL_TERM_UNDEFINED_SYMBOL) return syntax(MESSAGE_EXPECTED_NAME);
    // Steps over the name and its subscripts to the separator. In "int a[2], b;" k goes from 2 to
    // the comma at 4, then to "b" at 5 and the ";" at 6. "int a = 1;" stops at the "=" and gets
    // the expected-comma error.
    k += 1 + subscripts_after(program, k);
    if (t[k].type == SL_TERM_NEXT && t[k].value == SL_NEXT_COMMA) {
      k++;
      continue;
    }
    if (t[k].type == SL_TERM_EOS) return t[k].value == SL_EOS_END ? 0 : syntax(MESSAGE_DECLARATION_END);
    if (t[k].type == SL_TERM_END) return syntax(MESSAGE_DECLARATION_END);
    return syntax(MESSAGE_EXPECTED_COMMA);
  }
}

int script::group_syntax_check(int term) {
  const sl_program_s& p = program;
  const bool is_for = p.terms[1].type == SL_TERM_KEYWORD && p.terms[1].value == SL_KEYWORD_FOR;
  const int limit = body_end(p);
  if (term < 1 || term >= limit) return 0;
  // The level is taken once, from the starting term. It decides for the whole scan whether the
  // assignments of a for statement are tolerated.
  const int level = p.terms[term].level;
  for (int k = term; k < limit && p.terms[k].type != SL_TERM_EOS; k++) {
    if (p.terms[k].type != SL_TERM_ASSIGNMENT) continue;
    // A for statement assigns in its own parts, never in a call's arguments.
    if (is_for && level <= 1) continue;
    return syntax(is_operator(p.terms[k + 1]) ? MESSAGE_BAD_OPERATORS : MESSAGE_ASSIGNMENT_IN_EXPRESSION);
  }
  return 0;
}

int script::test_undefined_symbols() {
  const sl_program_s& p = program;
  const int limit = body_end(p);
  char list[SYMBOL_LIST_LIMIT + 1] = "";
  size_t used = 0;
  bool any = false;
  for (int k = 1; k < limit; k++) {
    const sl_term_s& term = p.terms[k];
    if (term.type != SL_TERM_UNDEFINED_SYMBOL) continue;
    // This text stays when the symbol is of another kind or its atom has no text, so the list
    // still shows an entry for it.
    char name[80] = "-unknown-";
    if (term.kind == SL_SYMBOL_GLOBAL) {
      load_link_variable_name(SL_POOL_GLOBAL, static_cast<int>(term.index), name, sizeof name);
      load_link_mark_reported(static_cast<int>(term.index));
    } else if (term.kind == SL_SYMBOL_ATOM) {
      const char* text = load_link_atom_text(static_cast<int>(term.index));
      if (text) std::snprintf(name, sizeof name, "%.68s", text);
    }
    char piece[96];
    // A name has at most 79 characters; with the separator and quotes the piece is 83, below its
    // 96 bytes. It is therefore not cut, and length matches what the copy below takes.
    int length = std::snprintf(piece, sizeof piece, "%s'%s'", any ? ", " : "", name);
    // The first name is taken without a size test because it fits an empty list. Later ones need
    // the total below 511: at 500 used, a piece of 10 fits and one of 11 is dropped. The scan goes
    // on, so a shorter name may still be added.
    if (!any || used + size_t(length) < SYMBOL_LIST_LIMIT) {
      std::memcpy(list + used, piece, size_t(length) + 1);
      used += size_t(length);
    }
    any = true;
  }
  if (!any) return 0;
  // All names of the statement go into one error, and a name used twice is listed twice.
  set_extended_error_data("[%s]", list);
  return syntax(MESSAGE_UNDEFINED_SYMBOL);
}
