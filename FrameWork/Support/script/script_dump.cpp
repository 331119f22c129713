// Diagnostic dumps of the compiled program for the engine's developers: the
// working terms of a statement, its operation rules, one rule with its
// operands and the statement map, written to the debug monitor's output
// (support::adm_printf), which writes only while the monitor is on.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_dump_data.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/xstring_operator_data.h"

namespace {

// Turns the term, rule, operand and statement arrays of a program into lines of text. The dumps
// that print return 0 at once while the monitor is off; those that fill a caller's buffer work at
// any time and rely on the caller for its size. A rule reaches its terms in two steps: data[dx +
// j] gives the operand, and its term field is the index into the terms. Term lists stop at their
// end term and rule lists at a zero o_type, both within SL_MAX_TERMS. Unknown codes give an error
// text or an empty one, so their row is still printed.
constexpr int TERM_TEXT_SIZE = 512;
// Limit for script text inside a term's description: inside_text cuts at this length, while a
// longer string literal is left out altogether.
constexpr int TEXT_LIMIT = 255;

bool monitor_on() { return support::app()->adm_flag != 0; }

// The attribute makes the compiler check the arguments against the pattern. It needs this separate
// declaration because it cannot follow the parameter list of a definition.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  // vsnprintf ends the text within this array, so a result of more than 2047 characters is cut,
  // not overrun.
  char text[2048];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Takes null as well as text and never returns null, so the result can go straight to a %s or into
// a std::string.
const char* skip_dump_blanks(const char* text) {
  while (text && (*text == ' ' || *text == '\t')) ++text;
  return text ? text : "";
}

// The operator's name from the lexer's table, without "NW_RESULT_".
std::string operator_name(uint32_t code) {
  using namespace xString::operator_detail;
  for (int i = 0; i < operator_count; ++i) {
    if (operator_table[i].code != code) continue;
    const char* name = operator_table[i].name;
    // The prefix is 10 characters long, so name + 10 starts just behind it; a name without the
    // prefix is returned whole.
    return std::strncmp(name, "NW_RESULT_", 10) == 0 ? name + 10 : name;
  }
  return "";
}

// The operator as it is written in source, where operator_name gives its symbolic name. A code
// that is not in the table gives an empty text.
const char* operator_text(uint32_t code) {
  using namespace xString::operator_detail;
  for (int i = 0; i < operator_count; ++i)
    if (operator_table[i].code == code) return operator_table[i].text;
  return "";
}

// Looks only at the source bits of od_type, so other bits set in the word do not change the
// answer.
const char* datum_kind(uint32_t od_type) {
  switch (od_type & SL_DATA_SOURCE_MASK) {
    case SL_DATA_LITERAL: return "Literal";
    case SL_DATA_VARIABLE: return "Variable";
    case SL_DATA_GROUP: return "Group";
    case SL_DATA_FUNCTION: return "Function";
    case SL_DATA_RESULT: return "Result";
    default: return "--error--";
  }
}

// Calls, results and single operands have fixed labels; binary and unary rules carry their
// operator code in the low 16 bits of o_type, which is looked up by name. A code the table lacks
// comes back empty and is shown as "-- error --", distinct from "ERROR" for an unknown class.
std::string rule_class(const sl_op_rule_s& rule) {
  std::string text;
  switch (rule.o_type & SL_RULE_CLASS_MASK) {
    case SL_RULE_CALL: text = "(function)"; break;
    case SL_RULE_RESULT: text = "(result)"; break;
    case SL_RULE_SINGLE: text = "(single)"; break;
    case SL_RULE_BINARY:
    case SL_RULE_UNARY: text = operator_name(rule.o_type & 0xFFFF); break;
    default: text = "ERROR"; break;
  }
  return text.empty() ? "-- error --" : text;
}

// The terms of a run up to and with its end term, at most SL_MAX_TERMS.
int term_count(const sl_term_s* terms) {
  // With the end term at index 4 the answer is 5, so the end term gets its own row. Without an end
  // term the count stays at SL_MAX_TERMS, the last index a loop may reach plus one.
  int n = 0;
  while (n < SL_MAX_TERMS && terms[n].type != SL_TERM_END) ++n;
  return n < SL_MAX_TERMS ? n + 1 : n;
}

}  // namespace

// The name is copied without a size, so the buffer must hold the longest one, "Assignment" with
// its terminator, 11 bytes. A type outside the table gives "ERROR", and -1 is kept apart as
// "Undefined".
int script::parse_t_type_to_string(int type, char* buffer) {
  if (!buffer) return 0;
  const char* name = "ERROR";
  if (type == -1) name = "Undefined";
  else if (type >= 0 && type < SL_DUMP_TYPE_COUNT) name = sl_dump_type_names[type];
  std::strcpy(buffer, name);
  return 0;
}

// Splits the statement word into its kind (from bit 28), its sub-kind (from bit 24) and the two
// block flags, which are added after the kind's text. The longest result is 56 characters and a
// terminator, so the 80 bytes that dump_epm passes are enough.
int script::dump_get_sep_description(uint32_t word, char* buffer) {
  if (!buffer) return 0;
  std::string text;
  // Sub-kinds count from 1 and the text tables from 0, hence the sub - 1 below: kind 1 with
  // sub-kind 2 reads entry 1, "SEP_DECLARATION_PROTOTYPE". The range test keeps sub-kind 0 from
  // reading before the table.
  uint32_t sub = (word & SEP_SUBKIND_MASK) >> 24;
  switch ((word & SEP_KIND_MASK) >> 28) {
    case 1: text = sub >= 1 && sub <= 4 ? sl_dump_declaration_kinds[sub - 1] : "--ERROR--"; break;
    case 2: text = "SEP_EXPRESSION"; break;
    case 3: text = "SEP_EXPRESSION_LVALUE"; break;
    case 4: text = sub >= 1 && sub <= 6 ? sl_dump_condition_kinds[sub - 1] : "--SEP_CONDITIONAL ERROR--"; break;
    case 5: text = "SEP_JUMP"; break;
    case 6: text = "SEP_BRACE"; break;
    default: break;
  }
  if (word & SEP_OPEN_BLOCK) text += " SEP_OPEN_BLOCK";
  if (word & SEP_CLOSE_BLOCK) text += " SEP_CLOSE_BLOCK";
  std::strcpy(buffer, text.c_str());
  return 0;
}

// The inside of a group or subscript from the line buffer, when it is there.
static std::string inside_text(const sl_program_s& program, const sl_term_s& term) {
  // The two words are offsets into the line buffer with the end excluded: 4 and 9 give the five
  // characters from offset 4. Offsets that do not fit the line now in the buffer give an empty
  // text.
  int start = term.index_words[0], end = term.index_words[1];
  if (!program.line || start < 0 || end < start || end > program.line_length) return "";
  int length = end - start < TEXT_LIMIT ? end - start : TEXT_LIMIT;
  return std::string(program.line.get() + start, size_t(length));
}

// One term's description for the expression list.
static std::string term_description(script& object, const sl_term_s& term) {
  // The meaning of these bytes depends on the term's type, so they are read only under the
  // matching case below.
  const uint8_t* kind = term.kind_bytes;
  switch (term.type) {
    case SL_TERM_CONTROL:
      if (term.value == 1)
        return format("Header: End of Top %d, GSL at %d for %d", kind[SL_CONTROL_END_OF_TOP],
                      kind[SL_CONTROL_FIRST_DESCRIPTOR], kind[SL_CONTROL_DESCRIPTOR_COUNT]);
      if (term.value == 2)
        return format("Parameters: GSL at %d for %d", kind[SL_CONTROL_FIRST_DESCRIPTOR], kind[SL_CONTROL_DESCRIPTOR_COUNT]);
      return "Sub-type Error";
    case SL_TERM_CONTROL_GROUP:
      return format("%s c_x = %d (pos %d to %d)", kind[SL_GROUP_KIND] == SL_GROUP_SUBSCRIPT ? "[..]" : "(..)",
                    kind[SL_DESCRIPTOR_OWNER], term.index_words[0], term.index_words[1]);
    case SL_TERM_TYPE:
    case SL_TERM_KEYWORD: {
      // Stays empty when there is no name table, and the row is then printed without a name.
      char name[80] = "";
      if (object.name_table()) object.name_table()->code_to_name(term.value, name, sizeof name);
      return name;
    }
    case SL_TERM_OPERATOR: return format("Operator: %08X %08X", kind[0], term.value);
    case SL_TERM_UNARY: {
      std::string text = operator_text(term.value);
      // Only these four operators are accepted as unary; any other text, or the empty one of an
      // unknown code, shows as "ERROR".
      return text == "!" || text == "~" || text == "++" || text == "--" ? text : "ERROR";
    }
    case SL_TERM_ASSIGNMENT: return "'='";
    case SL_TERM_VARIABLE:
    case SL_TERM_UNDEFINED_SYMBOL: {
      // The scope is held in the same field for both term types, but with pool values for a
      // variable and symbol values for an undefined symbol, so both sets are tested.
      bool global = term.kind == SL_POOL_GLOBAL || term.kind == SL_SYMBOL_GLOBAL;
      bool local = term.kind == SL_POOL_LOCAL || term.kind == SL_SYMBOL_LOCAL;
      if (!global && !local) return "ERROR";
      char name[VP_NAME_SIZE] = "";
      // Names are fetched from the global pool only, so a local is shown by its index with an
      // empty name.
      if (global && object.global_pool()) object.global_pool()->get_variable_name(int(term.index), name);
      return format("%s %3d - \"%s\"", global ? "Global" : "Local", int(term.index), name);
    }
    case SL_TERM_SUBSCRIPT:
    case SL_TERM_GROUP:
      return format("%s %d at %d - '", term.type == SL_TERM_SUBSCRIPT ? "[..]" : "(..)", kind[SL_GROUP_TERM_COUNT],
                    kind[SL_GROUP_FIRST_TERM]) +
             inside_text(object.program, term) + "'";
    case SL_TERM_LITERAL:
      if (kind[0] == SL_LITERAL_STRING) {
        // The term holds a position, not the text itself. A null pointer or a text above the limit
        // leaves only the tag.
        const char* text = object.atom_get_string_pointer(term.position);
        return std::string("[SVT_STRING] ") + (text && std::strlen(text) <= TEXT_LIMIT ? text : "");
      }
      // Shows the high and low halves in hex and then the low half as a signed decimal: 4294967297
      // prints as 00000001 00000001 and 1.
      if (kind[0] == SL_LITERAL_INTEGER)
        return format("[SVT_QWORD]  %08X %08X %10d", uint32_t(uint64_t(term.integer) >> 32), uint32_t(term.integer),
                      int32_t(term.integer));
      if (kind[0] == SL_LITERAL_REAL) return format("[SVT_REAL]   %lf", term.real);
      return "";
    case SL_TERM_NEXT: return term.value == SL_NEXT_SEMICOLON ? "';'" : "','";
    // End subtypes count from 1, so value 1 reads entry 0, "':'", and value 6 the last entry.
    case SL_TERM_EOS: return term.value >= 1 && term.value <= 6 ? sl_dump_end_texts[term.value - 1] : "-ERROR-";
    default: return "";
  }
}

// Prints the program's current terms; the text passed in serves only as the heading and is not
// parsed.
int script::dump_expression_list(const char* text) {
  if (!monitor_on()) return 0;
  support::adm_printf("Expression List For:\t\t\t\t\t\t--------------------------------\t\"%s\"", skip_dump_blanks(text));
  support::adm_printf("    tx --Type -- Level Order Group Segment w_flags ox ---------- Description ------------");
  int count = term_count(program.terms);
  for (int n = 0; n < count; ++n) {
    const sl_term_s& term = program.terms[n];
    char type[16];
    parse_t_type_to_string(int(term.type), type);
    support::adm_printf("   %3d %-10s  %02X    %02X    %02X    %3d      %02X   %2d %s", n, type, term.level, term.order,
                        term.group, term.segment, term.w_flags, term.w_orx, term_description(*this, term).c_str());
  }
  return 0;
}

// Prints the terms sideways, one column per term, so that w_orx and w_flags can be compared along
// the statement. A null list means the program's own terms.
int script::dump_working_terms(int statement, int rule, const sl_term_s* terms) {
  if (!monitor_on()) return 0;
  if (!terms) terms = program.terms;
  char text[1025] = "";
  // A statement number without an entry in the map leaves the text empty, and the terms are still
  // printed.
  if (program.epm.at(statement)) get_source_line(statement, text, sizeof text);
  support::adm_printf("  Terms Line %d (ox=%d): %s", statement, rule, text);
  int count = term_count(terms);
  // One string per printed row, all four extended in the same pass. Each cell is 8 characters and
  // a bar, and that width must stay equal in the four formats below or the columns drift apart.
  std::string rows[4] = {"    EL      |", "    Type    |", "    w_orx   |", "    w_flags |"};
  for (int n = 0; n < count; ++n) {
    uint32_t type = terms[n].type;
    rows[0] += format("%8d|", n);
    rows[1] += format("%8s|", type >= 1 && type < SL_DUMP_TYPE_COUNT ? sl_dump_short_type_names[type] : "ERROR");
    rows[2] += format("%8d|", terms[n].w_orx);
    rows[3] += format("      %02X|", terms[n].w_flags);
  }
  for (const std::string& row : rows) support::adm_message(row.c_str());
  return 0;
}

// Describes a term as an operand of a rule. Only variables and literals have a text without ">>
// ERROR" in the table; a literal also gets its value, except a string, which gets only its tag.
// The buffer must hold TERM_TEXT_SIZE bytes.
int script::dump_operation_list_term(const sl_term_s* term, char* buffer) {
  if (!buffer) return 0;
  buffer[0] = 0;
  if (!term) return 0;
  std::string text = term->type >= 1 && term->type < SL_DUMP_TYPE_COUNT ? sl_dump_operand_texts[term->type]
                                                                           : "UNKNOWN TERM >> ERROR";
  if (term->type == SL_TERM_LITERAL) {
    uint8_t literal = term->kind_bytes[0];
    if (literal == SL_LITERAL_STRING) text += " SVT_STRING ";
    else if (literal == SL_LITERAL_INTEGER)
      text += format(" SVT_QWORD 0x%08X %d ", uint32_t(term->integer), int32_t(term->integer));
    else if (literal == SL_LITERAL_REAL) text += format(" SVT_REAL %lf", term->real);
  }
  std::snprintf(buffer, TERM_TEXT_SIZE, "%s", text.c_str());
  return 0;
}

// Prints every rule with its operands below each other. Three nulls select the program's own
// arrays; if only some are null nothing is printed, because rules, data and terms index each other
// and must come from one set.
int script::dump_operation_list(const sl_op_rule_s* rules, const sl_op_data_s* data, const sl_term_s* terms) {
  if (!monitor_on()) return 0;
  if (!rules && !data && !terms) {
    rules = program.rules;
    data = program.data;
    terms = program.terms;
  }
  if (!rules || !data || !terms || rules[0].o_type == 0) return 0;
  support::adm_printf("    -- Operation Rules --   o_type   d_type   d_x  size   ox G ---Type--- od_type   Term "
                      "---------------- Term List -----------------");
  for (int r = 0; r < SL_MAX_TERMS && rules[r].o_type != 0; ++r) {
    const sl_op_rule_s& rule = rules[r];
    std::string part = format("   %3d %-19s %08X %08X  %2d   %2d", r, rule_class(rule).c_str(), rule.o_type, rule.d_type,
                              rule.dx, rule.size);
    // A rule without operands would never enter the operand loop, which prints the rule's own
    // part, so it gets its line here.
    if (rule.size <= 0) {
      support::adm_printf("%-48s : (none)", part.c_str());
      continue;
    }
    // The operands lie side by side in data: dx 3 with size 2 shows entries 3 and 4, lettered A
    // and B. The second test stops a size that runs past the array.
    for (int j = 0; j < rule.size && rule.dx + j < SL_MAX_TERMS; ++j) {
      const sl_op_data_s& datum = data[rule.dx + j];
      std::string kind = datum_kind(datum.od_type);
      bool in_range = datum.term >= 0 && datum.term < SL_MAX_TERMS;
      // The subscript stands in the term right after its variable, so the next index must also be
      // in range before it is read.
      if ((datum.od_type & SL_DATA_SOURCE_MASK) == SL_DATA_VARIABLE && in_range && datum.term + 1 < SL_MAX_TERMS &&
          terms[datum.term + 1].type == SL_TERM_SUBSCRIPT)
        kind += "[]";
      char description[TERM_TEXT_SIZE] = "";
      // A result operand gets no term description; its term number is still printed.
      if ((datum.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_RESULT && in_range)
        dump_operation_list_term(&terms[datum.term], description);
      std::string operand = format("%2d %c %-10s %08X -> %2d [%s]", rule.dx + j, 'A' + j, kind.c_str(), datum.od_type,
                                   datum.term, description);
      // Only the first operand's line shows the rule; the later ones leave that column blank to
      // keep the operands aligned.
      support::adm_printf("%-55s : %s", j == 0 ? part.c_str() : "", operand.c_str());
    }
  }
  return 0;
}

// Prints a single rule from the arrays of the control block, which need not be the program's own.
// The heading line needs only the rules; without data or terms the operands are skipped.
int script::dump_operation(const sl_op_control_s* control, int rule) {
  if (!monitor_on() || !control || !control->rules || rule < 0 || rule >= SL_MAX_TERMS) return 0;
  const sl_op_rule_s& r = control->rules[rule];
  support::adm_printf("Line %d Operation Rule - ox %d, dx %d, size %d   o-%08X d-%08X e-%08X", control->statement, rule,
                      r.dx, r.size, r.o_type, r.d_type, r.e);
  if (!control->data || !control->terms) return 0;
  for (int j = 0; j < r.size && r.dx + j < SL_MAX_TERMS; ++j) {
    const sl_op_data_s& datum = control->data[r.dx + j];
    char description[TERM_TEXT_SIZE] = "";
    bool result = (datum.od_type & SL_DATA_SOURCE_MASK) == SL_DATA_RESULT;
    if (!result && datum.term >= 0 && datum.term < SL_MAX_TERMS)
      std::snprintf(description, sizeof description, "%s",
                    term_description(*this, control->terms[datum.term]).c_str());
    support::adm_printf("    dx %2d: tx %d %-10s %s", r.dx + j, datum.term, datum_kind(datum.od_type), description);
  }
  return 0;
}

int script::dump_epm() {
  if (!monitor_on()) return 0;
  // Brackets the whole listing with the call that passes 0 at the end; an early return added in
  // between would leave it out.
  support::adm_hold_open(1);
  support::adm_printf("   Map File  Size    Line Offset    ISX      flags\tCode");
  for (int n = 0; n < program.epm.count(); ++n) {
    const sl_statement_s* entry = program.epm.at(n);
    char kind[80];
    dump_get_sep_description(entry->word, kind);
    char text[600] = "";
    get_source_line(n, text, sizeof text);
    std::string shown = skip_dump_blanks(text);
    // Keeps the text at 510 characters at most: 507 of the line and the three dots.
    if (shown.size() > 510) shown = shown.substr(0, 507) + "...";
    support::adm_printf("%6d  %3d  %4d  %6d  %5d  %08X %08X  %-48s \t%s", n, entry->file, entry->length, entry->line,
                        entry->position, uint32_t(entry->first_term), entry->word, kind, shown.c_str());
  }
  support::adm_hold_open(0);
  return 0;
}
