// The statement parser: turns the words of one statement into the working
// terms (top level first, then the inside of each group in the order the
// groups were met, then the group descriptors) with names, literals,
// operators and separators classified.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_load_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

using namespace script_load;

namespace {

constexpr int FLAG_FUNCTION_STATE = 0x0F;
constexpr int FLAG_ATOMS = 0x10;       // unknown names inside groups become atoms
constexpr int FLAG_PARAMETERS = 0x20;  // unknown names become local variables
constexpr int MAX_DEFINE_EXPANSIONS = 64;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_line_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; }

bool opens_implied_block(uint32_t keyword) {
  return keyword == SL_KEYWORD_ELSE || keyword == SL_KEYWORD_ELSEIF || keyword == SL_KEYWORD_FOR ||
         keyword == SL_KEYWORD_IF || keyword == SL_KEYWORD_WHILE;
}

}  // namespace

int script::parse_segment_next_word(next_word_s* scanner, int* statement, int level) {
  program.parsing_top = level == 0;
  program.join_statement = statement;
  int result = xString::next_word(scanner, 0);
  program.parsing_top = false;
  program.join_statement = nullptr;
  return result;
}

int script::parse_expression(next_word_s* scanner, int* statement, int flags) {
  sl_program_s& p = program;
  p.reset_working();  // step 1
  p.top_scanner = scanner;
  int result = parse_segment(scanner, statement, flags, 0);  // step 2
  if (result < 0) return result;

  // Step 3.
  p.terms[0].kind_bytes[SL_CONTROL_END_OF_TOP] = static_cast<uint8_t>(p.term_count);
  int group_flags = flags | (is_function_declaration() ? FLAG_ATOMS | FLAG_PARAMETERS : FLAG_ATOMS);

  // Step 4: the insides, in the order the groups were met.
  for (int d = 0; d < p.descriptor_count; d++) {
    const int owner = p.descriptors[d].kind_bytes[SL_DESCRIPTOR_OWNER];
    const int first = p.term_count;
    next_word_s inside = *scanner;
    inside.position = p.bounds[d][0];
    inside.stop_position = p.bounds[d][1];
    inside.refill = nullptr;
    p.current_descriptor = d;
    result = parse_segment(&inside, statement, group_flags, p.descriptors[d].level + 1);
    p.current_descriptor = -1;
    if (result < 0) return result;
    p.terms[owner].kind_bytes[SL_GROUP_FIRST_TERM] = static_cast<uint8_t>(first);
    p.terms[owner].kind_bytes[SL_GROUP_TERM_COUNT] = static_cast<uint8_t>(p.term_count - first - 1);
  }

  // Step 5: the descriptors, then the end of the list.
  if (p.descriptor_count > 0) {
    if (p.term_count + p.descriptor_count >= SL_MAX_TERMS) {
      log_error(*statement, syntax(MESSAGE_TOO_MANY_TERMS));
      return syntax(MESSAGE_TOO_MANY_TERMS) | ERROR_REPORTED;
    }
    p.terms[0].kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR] = static_cast<uint8_t>(p.term_count);
    p.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT] = static_cast<uint8_t>(p.descriptor_count);
    std::memcpy(&p.terms[p.term_count], p.descriptors, sizeof(sl_term_s) * size_t(p.descriptor_count));
    p.term_count += p.descriptor_count;
  }
  std::memset(&p.terms[p.term_count], 0, sizeof(sl_term_s));
  return parse_check_calls(*statement);  // step 6
}

// Step 6: every function term, and every keyword that needs a condition,
// is directly followed by a group.
int script::parse_check_calls(int statement) {
  const sl_program_s& p = program;
  for (int t = 1; t < p.term_count; t++) {
    const sl_term_s& term = p.terms[t];
    bool needs_group = term.type == SL_TERM_FUNCTION ||
                       (term.type == SL_TERM_KEYWORD && does_keyword_require_group(term.value));
    if (needs_group && p.terms[t + 1].type != SL_TERM_GROUP) {
      log_error(statement, syntax(MESSAGE_EXPECTED_ARGUMENTS));
      sl_statement_s* entry = program.epm.at(statement);
      if (entry) entry->word |= SEP_ERROR_MARKED;
      return syntax(MESSAGE_EXPECTED_ARGUMENTS) | ERROR_REPORTED;
    }
  }
  return 0;
}

int script::parse_segment(next_word_s* scanner, int* statement, int flags, int level) {
  sl_program_s& p = program;
  bool declaring = false;
  bool ended = false;
  int words = 0;
  int order = 0;
  int expansions = 0;
  while (!ended) {
    if (p.term_count >= SL_MAX_WORDS) {  // step 1
      log_error(*statement, syntax(MESSAGE_TOO_MANY_TERMS));
      return syntax(MESSAGE_TOO_MANY_TERMS) | ERROR_REPORTED;
    }
    int result = parse_segment_next_word(scanner, statement, level);
    if (result == ERROR_EOD) break;
    if (result < 0) return result;
    if (scanner->flags & WP_OVERFLOW) {  // step 2
      log_error(*statement, syntax(MESSAGE_UNCLOSED_GROUP));
      return syntax(MESSAGE_UNCLOSED_GROUP) | ERROR_REPORTED;
    }
    if (is_ascii_letter(p.word[0])) {  // step 3
      result = parse_expand_define(scanner);
      if (result < 0) return result;
      if (result > 0) {
        if (++expansions > MAX_DEFINE_EXPANSIONS) {
          set_extended_error_data("['%.16s']", p.word);
          return syntax(MESSAGE_DATA_OVERFLOW);
        }
        continue;
      }
    }
    expansions = 0;
    words++;
    sl_term_s* term = &p.terms[p.term_count];  // step 4
    std::memset(term, 0, sizeof *term);
    term->order = static_cast<uint8_t>(order++);
    term->level = static_cast<uint8_t>(level);
    result = parse_word(scanner, statement, flags, level, &declaring, &ended);
    if (result < 0) return result;
    p.term_count++;

    // Step 7: a condition's group must be followed by "{".
    if (level == 0 && p.term_count == 3 && p.terms[2].type == SL_TERM_GROUP && p.terms[1].type == SL_TERM_KEYWORD &&
        opens_implied_block(p.terms[1].value)) {
      result = parse_implied_block(scanner, statement, &ended);
      if (result < 0) return result;
      words++;
      order++;
    } else if (level == 0 && term->type == SL_TERM_GROUP) {
      // A call's group followed directly by "}" lacks its ";".
      int at = scanner->position;
      while (is_line_space(p.line[at])) at++;
      if (p.line[at] == '}') return syntax(MESSAGE_EXPECTED_END);
    }
  }

  // Step 8.
  if (level == 0) {
    std::memset(&p.terms[p.term_count], 0, sizeof(sl_term_s));
    return words;
  }
  if (p.term_count >= SL_MAX_TERMS - 1) return syntax(MESSAGE_DATA_OVERFLOW);
  sl_term_s* end = &p.terms[p.term_count++];
  std::memset(end, 0, sizeof *end);
  end->type = SL_TERM_EOS;
  end->value = SL_EOS_GROUP;
  end->order = static_cast<uint8_t>(order);
  end->level = static_cast<uint8_t>(level);
  return words;
}

// Steps 5 and 6 for one word: its errors, then its term.
int script::parse_word(next_word_s* scanner, int* statement, int flags, int level, bool* declaring, bool* ended) {
  sl_term_s* term = &program.terms[program.term_count];
  const uint32_t found = scanner->flags;
  if (found & WP_PROGRAM_SYNTAX_ERROR) return syntax(MESSAGE_MISMATCHED_CLOSE);
  if (found & WP_PROGRAM_FAIL_CLOSE) {
    if (found & WP_PROGRAM_STRING) return syntax(MESSAGE_UNCLOSED_STRING);
    if (found & (WP_PROGRAM_PARAMETER | WP_PROGRAM_ARRAY)) return syntax(MESSAGE_UNCLOSED_GROUP);
    return syntax(MESSAGE_BAD_STATEMENT);
  }
  if (found & WP_PROGRAM_STRING) return parse_literal(scanner, *statement, term);
  if (found & (WP_PROGRAM_PARAMETER | WP_PROGRAM_ARRAY))
    return parse_group_word(scanner, level, (found & WP_PROGRAM_PARAMETER) != 0, term);
  if (found & WP_PROGRAM_BREAK_SET) {
    const uint32_t op = scanner->result & WP_RESULT_MASK;
    const uint32_t group = op & WP_RESULT_GROUP_MASK;
    if (group == WP_RESULT_CONTROL) return parse_separator(op, level, term, ended);
    if (group == WP_RESULT_LOGICAL_OPERATOR || group == WP_RESULT_BITWISE_OPERATOR ||
        (group == WP_RESULT_MATH_OPERATOR && op != NW_RESULT_MATH_ASSIGN)) {
      term->type = SL_TERM_OPERATOR;
    } else if (op == NW_RESULT_MATH_ASSIGN || group == WP_RESULT_ASSIGNMENT || op == NW_RESULT_NC_ASSIGN_CAT) {
      term->type = SL_TERM_ASSIGNMENT;
    } else if (group == WP_RESULT_POSTFIX) {
      term->type = SL_TERM_UNARY;
    } else {
      set_extended_error_data("['%.16s']", program.word);
      return syntax(MESSAGE_UNKNOWN_DATA);
    }
    term->value = op;
    return 0;
  }
  if (is_ascii_digit(program.word[0])) return parse_literal(scanner, *statement, term);

  uint32_t code = 0;
  int result = load_link_find_name(program.word, &code);
  if (result < 0) return result;
  if (result > 0) {
    if (code >= SL_CODE_TYPE_FIRST && code <= SL_CODE_TYPE_LAST) {
      term->type = SL_TERM_TYPE;
      *declaring = true;
    } else if (code >= SL_CODE_KEYWORD_FIRST && code <= SL_CODE_KEYWORD_LAST) {
      term->type = SL_TERM_KEYWORD;
    } else {
      term->type = SL_TERM_FUNCTION;
    }
    term->value = code;
    return 0;
  }
  return parse_name(scanner, *statement, flags, *declaring, term);
}

// A name that is no keyword or function: a known variable, or an undefined
// symbol that is added to a pool or kept as an atom.
int script::parse_name(next_word_s* scanner, int statement, int flags, bool declaring, sl_term_s* term) {
  const char* name = program.word;
  const bool in_body = (flags & FLAG_FUNCTION_STATE) != 0;
  int index = -1;
  uint32_t pool = SL_POOL_GLOBAL;
  if (!in_body) {
    if (!(flags & FLAG_PARAMETERS)) index = load_link_find_variable(SL_POOL_GLOBAL, name);
  } else {
    pool = SL_POOL_LOCAL;
    index = load_link_find_variable(SL_POOL_LOCAL, name);
    if (index == -1 && !declaring) {
      pool = SL_POOL_GLOBAL;
      index = load_link_find_variable(SL_POOL_GLOBAL, name);
    }
  }
  if (index < -1) return index;
  if (index >= 0) {
    term->type = SL_TERM_VARIABLE;
    term->kind = pool;
    term->index = static_cast<uint32_t>(index);
    load_link_mark_referenced(static_cast<int>(pool), index);
    return 0;
  }

  int valid = load_link_check_variable_name(name);
  if (valid < 0) {
    set_extended_error_data("%s", name);
    log_error(statement, valid);
    return valid | ERROR_REPORTED;
  }
  term->type = SL_TERM_UNDEFINED_SYMBOL;
  uint32_t kind = SL_SYMBOL_GLOBAL;
  if (!in_body && (flags & FLAG_PARAMETERS)) {
    kind = SL_SYMBOL_LOCAL;
  } else if (!in_body && (flags & FLAG_ATOMS)) {
    kind = SL_SYMBOL_ATOM;
  } else if (in_body && declaring) {
    kind = SL_SYMBOL_LOCAL;
  }
  term->kind = kind;
  if (kind == SL_SYMBOL_ATOM) {
    int position = 0;
    int result = load_link_store_atom(name, static_cast<int>(std::strlen(name)), statement, scanner->start_x, &position);
    if (result < 0) return result;
    term->index = static_cast<uint32_t>(position);
    return 0;
  }
  int added = load_link_add_variable(kind == SL_SYMBOL_LOCAL ? SL_POOL_LOCAL : SL_POOL_GLOBAL, name, statement);
  if (added < 0) return added;
  term->index = static_cast<uint32_t>(added);
  return 0;
}

// Numbers, quoted strings and character constants.
int script::parse_literal(next_word_s* scanner, int statement, sl_term_s* term) {
  term->type = SL_TERM_LITERAL;
  term->value = scanner->flags;
  const char* word = program.word;
  if (!(scanner->flags & WP_PROGRAM_STRING)) {
    int64_t integer = 0;
    double real = 0;
    int kind = load_link_literal_number(word, &integer, &real);
    if (kind < 0) return kind;
    term->kind_bytes[0] = static_cast<uint8_t>(kind);
    if (kind == SL_LITERAL_REAL)
      term->real = real;
    else
      term->integer = integer;
    return 0;
  }
  if (word[0] == '\'') {
    int character = load_link_literal_character(word);
    if (character < 0) return character;
    term->kind_bytes[0] = SL_LITERAL_INTEGER;
    term->integer = character;
    return 0;
  }
  const uint32_t prefix = scanner->result & WP_RESULT_MASK;
  int length = static_cast<int>(std::strlen(word));
  int position = load_link_literal_string(word, length, statement, scanner->start_x, prefix);
  if (position < 0) return position;
  term->kind_bytes[0] = prefix == NW_RESULT_STRING_L ? SL_LITERAL_WIDE : SL_LITERAL_STRING;
  term->position = position;
  return 0;
}

int script::parse_separator(uint32_t code, int level, sl_term_s* term, bool* ended) {
  if (code == NW_RESULT_NEXT || (code == NW_RESULT_END && level > 0)) {
    term->type = SL_TERM_NEXT;
    term->value = code == NW_RESULT_NEXT ? SL_NEXT_COMMA : SL_NEXT_SEMICOLON;
    return 0;
  }
  // Braces and labels end a statement, never a group's inside: one there
  // would silently drop the rest of the group.
  if (level > 0) return syntax(MESSAGE_BAD_STATEMENT);
  term->type = SL_TERM_EOS;
  switch (code) {
    case NW_RESULT_END: term->value = SL_EOS_END; break;
    case NW_RESULT_BLOCK_OPEN: term->value = SL_EOS_BLOCK_OPEN; break;
    case NW_RESULT_BLOCK_CLOSE: term->value = SL_EOS_BLOCK_CLOSE; break;
    default: term->value = SL_EOS_LABEL; break;
  }
  *ended = true;
  return 0;
}

// "(..)" and "[..]": the term, and a descriptor whose inside is parsed later.
int script::parse_group_word(next_word_s* scanner, int level, bool paren, sl_term_s* term) {
  sl_program_s& p = program;
  if (p.descriptor_count >= SL_MAX_TERMS) return syntax(MESSAGE_TOO_MANY_TERMS);
  const int d = p.descriptor_count++;
  const int start = scanner->start_x + 1;
  const int end = scanner->end_x - 1;
  term->type = paren ? SL_TERM_GROUP : SL_TERM_SUBSCRIPT;
  term->group = static_cast<uint8_t>(d);
  term->kind_bytes[SL_GROUP_KIND] = paren ? SL_GROUP_PAREN : SL_GROUP_SUBSCRIPT;
  term->index_words[0] = static_cast<uint16_t>(start);
  term->index_words[1] = static_cast<uint16_t>(end);
  sl_term_s* descriptor = &p.descriptors[d];
  std::memset(descriptor, 0, sizeof *descriptor);
  descriptor->type = SL_TERM_CONTROL_GROUP;
  descriptor->group = static_cast<uint8_t>(d);
  descriptor->level = static_cast<uint8_t>(level);
  descriptor->value = paren ? SL_GROUP_PAREN : SL_GROUP_SUBSCRIPT;
  descriptor->kind_bytes[0] = paren ? SL_GROUP_PAREN : SL_GROUP_SUBSCRIPT;
  descriptor->kind_bytes[SL_DESCRIPTOR_OWNER] = static_cast<uint8_t>(p.term_count);
  descriptor->index_words[0] = static_cast<uint16_t>(start);
  descriptor->index_words[1] = static_cast<uint16_t>(end);
  p.bounds[d][0] = start;
  p.bounds[d][1] = end;
  return 0;
}

// Step 7: the word after a condition's group is read at once; "{" goes on
// as usual, anything else is an implied block that the loader refuses.
int script::parse_implied_block(next_word_s* scanner, int* statement, bool* ended) {
  sl_program_s& p = program;
  int result = parse_segment_next_word(scanner, statement, 0);
  if (result < 0 && result != ERROR_EOD) return result;
  const bool is_code = result != ERROR_EOD && (scanner->flags & WP_PROGRAM_BREAK_SET);
  const uint32_t op = scanner->result & WP_RESULT_MASK;
  if (is_code && op == NW_RESULT_BLOCK_CLOSE) return syntax(MESSAGE_IMPLIED_CLOSE);
  sl_term_s* end = &p.terms[p.term_count];
  std::memset(end, 0, sizeof *end);
  end->type = SL_TERM_EOS;
  end->order = 3;
  if (is_code && op == NW_RESULT_BLOCK_OPEN) {
    end->value = SL_EOS_BLOCK_OPEN;
  } else {
    end->value = SL_EOS_IMPLIED;
    if (result != ERROR_EOD) scanner->position = scanner->start_x;
  }
  p.term_count++;
  *ended = true;
  return 0;
}

// Step 3: a define's name is replaced in the text by the define's text.
// 1 when replaced, 0 when the word is no define.
int script::parse_expand_define(next_word_s* scanner) {
  sl_program_s& p = program;
  int index = load_link_find_define(p.word);
  if (index < 0) return 0;
  const int start = scanner->start_x;
  int delta = 0;
  int result = load_link_replace_define(scanner, index, &delta);
  if (result < 0) return result;
  p.line_length += delta;
  // Columns after the replacement move with the text.
  for (int d = 0; d < p.descriptor_count; d++) {
    if (p.bounds[d][0] > start) p.bounds[d][0] += delta;
    if (p.bounds[d][1] > start) p.bounds[d][1] += delta;
  }
  if (p.top_scanner && p.top_scanner != scanner && p.top_scanner->position > start) p.top_scanner->position += delta;
  if (p.line_base > start) p.line_base += delta;
  scanner->position = start;
  return 1;
}
