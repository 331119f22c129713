// The loader's calls into the services it builds on: the name table, the
// define and atom tables, the literal translators, the operation lists, the
// variable pools and the preprocessor. Each is one small function, so that
// the loader reads in its own terms and a missing service shows in one place.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_defines.h"
#include "FrameWork/Support/script/script_load_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

using namespace script_load;

// ---- Defines ----

int script::load_link_start_defines() {
  defines_atoms->start = sl_define_atom_s::START_PENDING;
  return 0;
}

int script::load_link_sort_defines() { return define_sort_list(); }

int script::load_link_find_define(const char* name) {
  int index = define_find(name);
  return index < 0 ? -1 : index;
}

int script::load_link_replace_define(next_word_s* scanner, int index, int* delta) {
  const int before = scanner->length;
  int result = define_replace(scanner, index, SL_JOIN_LIMIT);
  if (result == ERROR_OVERFLOW) return syntax(MESSAGE_DATA_OVERFLOW);
  if (result < 0) return result;
  *delta = scanner->length - before;
  return 0;
}

// ---- The name table ----

int script::load_link_find_name(const char* word, uint32_t* code) {
  int result = keyword_to_token(word, code);
  if (result == ERROR_EOD) return 0;
  return result < 0 ? result : 1;
}

// ---- Variable pools ----

namespace {

variable_pool* pool_of(script* self, int pool) {
  if (pool == SL_POOL_GLOBAL) return self->global_pool();
  if (!self->program.locals) self->program.locals = script::new_variable_pool(self);
  return self->program.locals.get();
}

}  // namespace

int script::load_link_find_variable(int pool, const char* name) {
  variable_pool* variables = pool_of(this, pool);
  if (!variables) return ERROR_CONDITION;
  int index = variables->find(name);
  return index < 0 ? -1 : index;
}

int script::load_link_add_variable(int pool, const char* name, int statement) {
  variable_pool* variables = pool_of(this, pool);
  if (!variables) return ERROR_CONDITION;
  int index = variables->add(name, VP_TYPE_ERROR);
  if (index < 0) return index;
  variables->set_line_defined(index, statement, 0);
  return index;
}

int script::load_link_check_variable_name(const char* name) {
  int result = variable_pool::is_valid_name_segment(name);
  return result < 0 ? result : 1;
}

int script::load_link_mark_referenced(int pool, int index) {
  variable_pool* variables = pool_of(this, pool);
  return variables ? variables->mark_as_referenced(index) : ERROR_CONDITION;
}

int script::load_link_variable_name(int pool, int index, char* out, int size) {
  char name[VP_NAME_SIZE] = "";
  variable_pool* variables = pool_of(this, pool);
  int result = variables ? variables->get_variable_name(index, name) : ERROR_CONDITION;
  std::snprintf(out, size_t(size), "%s", name);
  return result;
}

int script::load_link_mark_reported(int index) {
  vp_entry_s* entry = global_pool() ? global_pool()->get_record(index) : nullptr;
  if (!entry) return ERROR_RANGE;
  entry->class_word |= VP_REPORTED_UNDEFINED;
  return 0;
}

int script::load_link_mark_declared(int pool, int index, int statement) {
  variable_pool* variables = pool_of(this, pool);
  return variables ? variables->set_line_defined(index, statement, VP_DEFINED_BY_DECLARATION) : ERROR_CONDITION;
}

int script::load_link_local_names(int* position) {
  variable_pool* variables = pool_of(this, SL_POOL_LOCAL);
  xStringPool* literals = literal_pool();
  if (!variables || !literals) return ERROR_CONDITION;
  // A function's names most often fit a small text; only when they do not
  // is a text of the whole limit made (a block that size is a mapping of
  // its own, made and dropped at every function's end).
  char names[4096];
  int result = variables->export_names(names, sizeof names);
  if (result != ERROR_OVERFLOW) return result < 0 ? result : literals->put_string(names, -1, position);
  std::unique_ptr<char[]> text(new (std::nothrow) char[SL_LOCAL_NAMES_LIMIT + 1]);
  if (!text) return ERROR_MEMORY;
  result = variables->export_names(text.get(), SL_LOCAL_NAMES_LIMIT);
  if (result < 0) return result;
  return literals->put_string(text.get(), -1, position);
}

int script::load_link_report_unreferenced(int pool) {
  variable_pool* variables = pool_of(this, pool);
  return variables ? variables->report_unreferenced_variables() : 0;
}

int script::load_link_clear_local_pool() {
  return program.locals ? program.locals->reinitialize_pool() : 0;
}

// ---- Atoms and literals ----

int script::load_link_store_atom(const char* text, int length, int statement, int column, int* position) {
  int result = atom_add(text, length, statement, column);
  if (result < 0) return result;
  *position = result;
  return 0;
}

const char* script::load_link_atom_text(int position) { return atom_get_string_pointer(position); }

int script::load_link_literal_number(const char* word, int64_t* integer, double* real) {
  uint64_t value = 0;
  int result = parse_translate_literal(word, &value, real);
  *integer = static_cast<int64_t>(value);
  return result;
}

int script::load_link_literal_string(const char* word, int length, int statement, int column, uint32_t prefix) {
  if (prefix == NW_RESULT_STRING_L) return parse_translate_literal_w(word, length, statement, column);
  if (prefix == NW_RESULT_STRING_R) return parse_translate_literal_r(word, length, statement, column);
  return parse_translate_literal(word, length, statement, column);
}

int script::load_link_literal_character(const char* word) { return parse_translate_literal(word); }

// ---- Operation lists ----

int script::load_link_operation_list() { return create_operation_list(); }

int script::load_link_for_parts() { return setup_for_segments(); }

// ---- Preprocessor and resource sections ----

// The main file (by the run's file name, empty when untitled) and its
// includes into the statement map.
int script::load_link_preprocess() { return load_include(file_path); }

int script::load_link_resources(int* statement) {
  int result = process_resources(statement);
  return result < 0 ? result : 0;
}
