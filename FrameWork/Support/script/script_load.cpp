// The loader: compiles a whole script before it runs. The preprocessed
// statement map is read entry by entry; each statement is parsed into terms,
// checked, classified, given its block links and operation list, and appended
// to the program's tables. Errors are logged at the statement's line.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_load_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

using namespace script_load;

namespace {

constexpr uint32_t LEXER_OPTIONS = NW_OPTION_PROGRAM | NW_OPTION_PROGRAM_GROUP | WP_PROGRAM_AUGMENTED_QUOTES;

bool is_load_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; }

}  // namespace

int script::load_script(xStringPool* source_pool) {
  source = source_pool;
  return load();
}

int script::insert_map_line(int index) { return program.epm.insert(index); }

// Logs code against the statement (unless already logged) and gives it back
// marked as logged.
int script::load_fail(int statement, int code) {
  if (!(code & ERROR_REPORTED)) log_error(statement, code);
  return code | ERROR_REPORTED;
}

// Steps 1 to 5: the tables, the defines, the statement map and the line buffer.
int script::load_start() {
  int result = program.allocate();
  if (result < 0) return result;
  program.clear();
  // Bound forms belong to the program they were made from.
  execute.bound.reset();
  // Position 0 of the literal pool never names a literal.
  xStringPool* literals = literal_pool();
  if (!literals) return ERROR_MEMORY;
  if (literals->get_pool_size() == 0) {
    result = literals->put_string("--");
    if (result < 0) return result;
  }
  sl_file_s main_file{};
  std::snprintf(main_file.path, sizeof main_file.path, "%s", file_path);
  main_file.pool = source;
  result = program.efm.append(&main_file, 1, nullptr);
  if (result < 0) return result;
  result = load_link_start_defines();
  if (result < 0) return result;
  result = load_link_preprocess();
  if (result < 0) return result;
  result = load_link_sort_defines();
  if (result < 0) return result;
  program.line.reset(new (std::nothrow) char[SL_JOIN_LIMIT + 3]);
  if (!program.line) return ERROR_MEMORY;
  program.line[0] = 0;
  program.line_length = 0;
  program.depth = 0;
  program.function_state = 0;
  program.function_statement = -1;
  return 0;
}

int script::load() {
  // The line buffer is needed only while loading.
  struct line_release {
    sl_program_s& program;
    ~line_release() {
      program.line.reset();
      program.line_length = 0;
    }
  } release{program};
  int result = load_start();
  if (result < 0) return result;

  next_word_s scanner{};
  scanner.flags = LEXER_OPTIONS;
  scanner.word = program.word;
  scanner.word_size = SL_LINE_SIZE;
  scanner.data = program.line.get();
  scanner.owner = this;
  scanner.refill = &script::parse_segment_next_word_append;

  int statement = 0;
  bool new_line = true;
  while (statement < program.epm.count()) {
    result = load_next_line(&scanner, &statement, &new_line);
    if (result < 0) return result;
    if (result == 0) continue;  // nothing to parse here: go on with the next entry
    result = load_statement(&scanner, &statement, &new_line);
    if (result < 0) return result;
  }

  // Step 7: blocks left open.
  if (program.depth > 0) {
    int opener = program.braces[program.depth - 1].opener;
    return load_fail(opener, code(MESSAGE_UNCLOSED_BRACE));
  }
  // Step 8.
  load_link_report_unreferenced(SL_POOL_GLOBAL);
  return 0;
}

// Step 6.1 and 6.2: finds the next statement's text. 1 when there is one
// to parse at the scanner's position, 0 when the loop moves on.
int script::load_next_line(next_word_s* scanner, int* statement, bool* new_line) {
  sl_statement_s* entry = program.epm.at(*statement);
  char* line = program.line.get();
  if (*new_line) {
    if (entry->word & SEP_SKIP_MASK) {
      if (entry->word & SEP_RESOURCE_LINE) return load_link_resources(statement);
      ++*statement;
      return 0;
    }
    sl_file_s* file = program.efm.at(entry->file);
    const char* text = file && file->pool ? file->pool->get_string_pointer(entry->position) : nullptr;
    int length = text ? entry->length : 0;
    if (length > SL_JOIN_LIMIT) length = SL_JOIN_LIMIT;
    if (length > 0) std::memcpy(line, text, size_t(length));
    line[length] = 0;
    program.line_length = length;
    program.line_base = 0;
    scanner->position = 0;
    *new_line = false;
    return 1;
  }

  // A statement ended within this line: the rest, if any, is a further one.
  int used = scanner->position;
  int start = used;
  while (start < program.line_length && is_load_space(line[start])) ++start;
  if (start >= program.line_length) {
    *new_line = true;
    ++*statement;
    return 0;
  }
  int within = used - program.line_base;
  if (within < 0) within = 0;
  int result = insert_map_line(*statement + 1);
  if (result < 0) return result;
  entry = program.epm.at(*statement);
  sl_statement_s* next = program.epm.at(*statement + 1);
  *next = *entry;
  int skipped = start - program.line_base;
  if (skipped < 0) skipped = 0;
  int old_length = entry->length;
  entry->length = static_cast<uint16_t>(within);
  next->first_rule = -1;
  next->first_datum = -1;
  next->word = 0;
  next->local_names = 0;
  next->position = entry->position + skipped;
  next->length = static_cast<uint16_t>(old_length > skipped ? old_length - skipped : 0);
  std::memmove(line, line + start, size_t(program.line_length - start) + 1);
  program.line_length -= start;
  program.line_base = 0;
  scanner->position = 0;
  ++*statement;
  return 1;
}

// Steps 6.3 to 6.13 for the statement at the scanner's position.
int script::load_statement(next_word_s* scanner, int* statement, bool* new_line) {
  int began = *statement;
  int result = parse_expression(scanner, statement, program.function_state);
  if (result < 0) {
    if (result & ERROR_REPORTED) return result;
    bool last = *statement >= program.epm.count() - 1;
    return load_fail(last ? began : *statement, result);
  }
  sl_statement_s* entry = program.epm.at(*statement);
  // Nothing but white space up to the end of the text (a trailing blank
  // line): nothing to run.
  if (program.term_count == 1 && program.terms[1].type == SL_TERM_END) {
    entry->word = SEP_CONSUMED;
    *new_line = true;
    ++*statement;
    return 0;
  }

  entry->word |= static_cast<uint32_t>(program.depth);  // step 4
  result = test_valid_statement_a();                     // step 5
  if (result < 0) return load_fail(*statement, result);

  int top_end = program.terms[0].kind_bytes[SL_CONTROL_END_OF_TOP] - 1;
  sl_term_s* end = &program.terms[top_end];
  if (end->type == SL_TERM_EOS && end->value == SL_EOS_BLOCK_CLOSE) {  // step 6
    result = load_close_block(*statement, end);
    if (result < 0) return result;
  }

  if (is_statement_empty()) {  // step 7, a lone ";"
    entry->word = SEP_CONSUMED;
  } else {
    result = load_classify(*statement);
    if (result < 0) return result;
    result = load_open_block(*statement);
    if (result < 0) return result;
    result = load_compile(*statement);
    if (result < 0) return result;
    if (result == 0) {
      result = load_append(*statement);
      if (result < 0) return result;
    }
  }

  // Step 13: go on where the scanner stopped.
  if (scanner->position >= program.line_length) {
    *new_line = true;
    ++*statement;
  }
  return 0;
}

// Step 6.6: a statement that is a "}" closes the innermost block.
int script::load_close_block(int statement, sl_term_s* end) {
  if (program.depth == 0) return load_fail(statement, code(MESSAGE_NO_OPEN_BRACE));
  const sl_brace_s brace = program.braces[--program.depth];
  sl_statement_s* entry = program.epm.at(statement);
  entry->word |= SEP_BRACE | SEP_CLOSE_BLOCK;
  if (load_close_brace(statement, brace.opener) < 0) return load_fail(statement, syntax(MESSAGE_EXPECTED_BRACE_OR_IMPLIED));
  end->kind = brace.keyword;
  end->position = brace.opener;
  if (program.depth == 0 && program.function_state != 0) {
    // The function body is complete.
    int names_position = 0;
    int result = load_link_local_names(&names_position);
    if (IsSevere(result)) return result;
    sl_statement_s* declaration = program.epm.at(program.function_statement);
    if (declaration && result >= 0) declaration->local_names = names_position;
    load_link_report_unreferenced(SL_POOL_LOCAL);
    load_link_clear_local_pool();
    program.function_state = 0;
    program.function_statement = -1;
  }
  return 0;
}

// Step 6.7: the statement's kind from its first term.
int script::load_classify(int statement) {
  sl_statement_s* entry = program.epm.at(statement);
  if (is_declaration()) {
    if (is_function_declaration()) {
      if (program.depth > 0) return load_fail(statement, code(MESSAGE_FUNCTION_NOT_GLOBAL));
      entry->word |= SEP_DECLARATION_FUNCTION;
      program.function_state = 1;
      program.function_statement = statement;
    } else if (is_prototype_declaration()) {
      if (program.depth > 0) return load_fail(statement, code(MESSAGE_FUNCTION_NOT_GLOBAL));
      entry->word |= SEP_DECLARATION_PROTOTYPE;
    } else {
      int result = declaration_syntax_check();
      if (result < 0) return load_fail(statement, result);
      entry->word |= program.depth > 0 ? SEP_DECLARATION_LOCAL : SEP_DECLARATION_GLOBAL;
      load_mark_declared(statement);
    }
    return 0;
  }
  if (is_statement()) {
    if (program.terms[1].type == SL_TERM_KEYWORD) {
      int result = is_conditional();
      if (result < 0) return load_fail(statement, result);
      if (result > 0) {
        entry->word |= SEP_CONDITION | (static_cast<uint32_t>(result) << 24);
        return 0;
      }
    }
    char message[64] = "";
    if (is_lvalue_statement(message)) {
      entry->word |= SEP_EXPRESSION_LVALUE;
    } else if (is_non_lvalue_statement()) {
      entry->word |= SEP_EXPRESSION;
    }
    return 0;
  }
  if (is_assignment()) return load_fail(statement, syntax(MESSAGE_BAD_STATEMENT));
  return 0;
}

// The names a declaration statement adds are the ones the unreferenced-name
// report covers; function names and parameters are not among them.
void script::load_mark_declared(int statement) {
  const int top = program.terms[0].kind_bytes[SL_CONTROL_END_OF_TOP];
  for (int k = 2; k < top && k < program.term_count; k++) {
    const sl_term_s& term = program.terms[k];
    if (term.type != SL_TERM_UNDEFINED_SYMBOL) continue;
    if (term.kind == SL_SYMBOL_GLOBAL)
      load_link_mark_declared(SL_POOL_GLOBAL, static_cast<int>(term.index), statement);
    else if (term.kind == SL_SYMBOL_LOCAL)
      load_link_mark_declared(SL_POOL_LOCAL, static_cast<int>(term.index), statement);
  }
}

// Step 6.8: a statement that ends with "{" (or an implied block) opens one.
int script::load_open_block(int statement) {
  int subtype = is_expression_brace_level_in();
  if (subtype == 0) return 0;
  sl_statement_s* entry = program.epm.at(statement);
  uint32_t kind = entry->word & SEP_KIND_MASK;
  if (kind != SEP_CONDITION && (entry->word & (SEP_KIND_MASK | SEP_SUBKIND_MASK)) != SEP_DECLARATION_FUNCTION)
    return load_fail(statement, syntax(MESSAGE_BAD_STATEMENT));
  if (program.depth >= SL_MAX_BRACES) return code(MESSAGE_TOO_MANY_BRACES);
  sl_brace_s& brace = program.braces[program.depth];
  brace = sl_brace_s{};
  brace.keyword = program.terms[1].type == SL_TERM_KEYWORD ? program.terms[1].value : 0;
  brace.opener = statement;
  if (subtype == static_cast<int>(SL_EOS_IMPLIED)) {
    set_extended_error_data("[No Implied Blocks, Use Braces Instead]");
    return load_fail(statement, code(MESSAGE_NOT_SUPPORTED));
  }
  entry->word |= SEP_OPEN_BLOCK;
  ++program.depth;
  return 0;
}

// Steps 6.9 to 6.11: undefined symbols and the operation list. 0 when the
// statement is to be appended, 1 when it is left after a logged error.
int script::load_compile(int statement) {
  sl_statement_s* entry = program.epm.at(statement);
  bool declaration = (entry->word & SEP_KIND_MASK) == SEP_DECLARATION;
  if (!declaration) {
    int result = test_undefined_symbols();
    if (result < 0) {
      if (IsSevere(result)) return result;
      load_fail(statement, result);
      return 1;
    }
    program.clear_operations();
    result = load_link_operation_list();
    if (result < 0) {
      if (IsSevere(result)) return result;
      load_fail(statement, result);
    } else if (program.terms[1].type == SL_TERM_KEYWORD && program.terms[1].value == SL_KEYWORD_FOR) {
      result = load_link_for_parts();
      if (IsSevere(result)) return result;
      if (result < 0) load_fail(statement, result);
    }
  }
  if (entry->word < 0x100) {
    char message[64] = "";
    is_lvalue_statement(message);
    if (message[0]) set_extended_error_data("%s -- ", message);
    return load_fail(statement, syntax(MESSAGE_BAD_STATEMENT));
  }
  return 0;
}

// Step 6.12: the working terms, rules and data onto the tables.
int script::load_append(int statement) {
  // With the Debug pragma, every statement goes to the debug monitor.
  if (get_debug_dump()) {
    char text[1025] = "";
    get_source_line(statement, text, sizeof text);
    dump_expression_list(text);
    dump_operation_list(nullptr, nullptr, nullptr);
  }
  sl_statement_s* entry = program.epm.at(statement);
  int first = 0;
  // The descriptors follow the terms; the type-0 term closes the run.
  int result = program.esm.append(program.terms, program.term_count + 1, &first);
  if (result < 0) return result;
  entry = program.epm.at(statement);
  entry->first_term = first;
  entry->first_rule = -1;
  entry->first_datum = -1;
  if (program.rule_count > 0) {
    result = program.orm.append(program.rules, program.rule_count, &first);
    if (result < 0) return result;
    entry->first_rule = first;
  }
  if (program.data_count > 0) {
    result = program.odm.append(program.data, program.data_count, &first);
    if (result < 0) return result;
    entry->first_datum = first;
  }
  return 0;
}

// The append callback: at the end of the text at the top level, the next
// statement map entry's text joins the line; the entries before it are
// marked consumed, so a statement is recorded on its last line.
int script::parse_segment_next_word_append(next_word_s* scanner) {
  script* self = static_cast<script*>(scanner->owner);
  sl_program_s& p = self->program;
  if (!p.parsing_top || !p.join_statement) return 0;
  int current = *p.join_statement;
  int next = current + 1;
  while (next < p.epm.count() && (p.epm.at(next)->word & SEP_SKIP_MASK)) ++next;
  if (next >= p.epm.count()) return 0;
  sl_statement_s* entry = p.epm.at(next);
  sl_file_s* file = p.efm.at(entry->file);
  const char* text = file && file->pool ? file->pool->get_string_pointer(entry->position) : nullptr;
  int length = text ? entry->length : 0;
  // One blank keeps the last word of a line apart from the first of the next.
  if (int64_t(p.line_length) + 1 + length >= SL_JOIN_LIMIT) return syntax(MESSAGE_DATA_OVERFLOW);
  p.epm.at(current)->word = (p.epm.at(current)->word & ~SEP_SKIP_MASK) | SEP_CONSUMED;
  char* line = p.line.get();
  line[p.line_length++] = ' ';
  p.line_base = p.line_length;
  if (length > 0) std::memcpy(line + p.line_length, text, size_t(length));
  p.line_length += length;
  line[p.line_length] = 0;
  *p.join_statement = next;
  return 0;
}

int script::test_valid_statement_b(int statement) {
  sl_statement_s* entry = program.epm.at(statement);
  if (!entry || entry->word < 0x100) return syntax(MESSAGE_BAD_STATEMENT);
  return 0;
}

// Debug output of one line: its text, then each word from the scanner's
// position with the scanner's class flags. The caller's scanner stays put.
int script::load_dump_line(int line, next_word_s* scanner) {
  if (!scanner || !scanner->data) return 0;
  support::adm_printf("Line %3d :%s:", line, scanner->data);
  next_word_s copy = *scanner;
  copy.refill = nullptr;
  while (xString::next_word(&copy, 0) >= 0) support::adm_printf("\t%08X :%s:", copy.flags, copy.word);
  return 0;
}
