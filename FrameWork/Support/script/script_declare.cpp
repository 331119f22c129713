// Declarations: a data-type statement gives its names their types, storage
// classes and array shapes, and records where functions are declared and
// where their bodies start, in the global pool or a call's local pool.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_declare.h"
#include "FrameWork/Support/script/script_operations.h"

using namespace script_declare;

namespace {

bool is_end(const sl_term_s& term, uint32_t subtype) { return term.type == SL_TERM_EOS && term.value == subtype; }

bool is_name(const sl_term_s& term) { return term.type == SL_TERM_VARIABLE || term.type == SL_TERM_UNDEFINED_SYMBOL; }

// The index of the statement's top end term.
int top_end(const sl_term_s* terms) {
  int end = terms[0].kind_bytes[SL_CONTROL_END_OF_TOP] - 1;
  return end > 0 ? end : 0;
}

// The kind name of a term in lower case, for "[found %s]".
void kind_name(const sl_term_s& term, char* out, int size) {
  std::snprintf(out, size_t(size), "%s", script_operation::term_type_name(static_cast<int>(term.type)));
  for (char* c = out; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
}

}  // namespace

// ---- Statement shapes ----

int script::process_declaration_is_function_prototype(const sl_term_s* terms) {
  if (terms == nullptr) return 0;
  return is_name(terms[2]) && terms[3].type == SL_TERM_GROUP && is_end(terms[4], SL_EOS_END) ? 1 : 0;
}

int script::process_declaration_is_function_declaration(const sl_term_s* terms) {
  if (terms == nullptr) return 0;
  return is_name(terms[2]) && terms[3].type == SL_TERM_GROUP && is_end(terms[4], SL_EOS_BLOCK_OPEN) ? 1 : 0;
}

int script::process_declaration_is_object_declaration(const sl_term_s* terms) {
  if (terms == nullptr) return 0;
  return terms[2].type == SL_TERM_UNDEFINED_SYMBOL && is_end(terms[3], SL_EOS_BLOCK_OPEN) ? 1 : 0;
}

// ---- Pieces of a declarator ----

int script::process_declaration_subscript(const sl_term_s* terms, int* position, vp_subscript_s* shape) {
  if (terms == nullptr || position == nullptr || shape == nullptr) return ERROR_PARAMETER;
  std::memset(shape, 0, sizeof *shape);
  while (*position + 1 < SL_MAX_TERMS && terms[*position + 1].type == SL_TERM_SUBSCRIPT) {
    if (shape->count == VP_MAX_AXES) return syntax_error(MESSAGE_TOO_MANY_DIMENSIONS);
    const sl_term_s& group = terms[*position + 1];
    int first = group.kind_bytes[SL_GROUP_FIRST_TERM];
    int count = group.kind_bytes[SL_GROUP_TERM_COUNT];
    int axis = shape->count;
    if (count == 0) {
      shape->axis_flags[axis] = VP_AXIS_GROWING;
      shape->index[axis] = 0;
    } else if (count == 1 && terms[first].type == SL_TERM_LITERAL &&
               terms[first].kind_bytes[0] == SL_LITERAL_INTEGER && terms[first].integer >= 0 &&
               terms[first].integer <= INT32_MAX) {
      shape->axis_flags[axis] = VP_AXIS_SIZED;
      shape->index[axis] = static_cast<int32_t>(terms[first].integer);
    } else {
      return syntax_error(MESSAGE_BAD_DIMENSION);
    }
    shape->count++;
    ++*position;
  }
  return 0;
}

int script::process_declaration_next(const sl_term_s* terms, int* position, int skip) {
  if (terms == nullptr || position == nullptr) return ERROR_PARAMETER;
  if (skip) {
    while (*position < SL_MAX_TERMS - 1 && terms[*position].type != SL_TERM_NEXT &&
           terms[*position].type != SL_TERM_EOS && terms[*position].type != SL_TERM_END)
      ++*position;
    return 0;
  }
  const sl_term_s& next = terms[*position + 1];
  ++*position;
  if (next.type == SL_TERM_NEXT) {
    ++*position;
    return 0;
  }
  if (is_end(next, SL_EOS_END)) {
    ++*position;
    return ERROR_EOD;
  }
  return syntax_error(MESSAGE_EXPECTED_COMMA);
}

int script::process_declaration_get_prototype_terms(const sl_term_s* terms, int group, vp_term_s* list,
                                                    int capacity) {
  if (terms == nullptr || list == nullptr || capacity < 1 || group < 0 || group >= SL_MAX_TERMS)
    return ERROR_PARAMETER;
  int at = terms[group].kind_bytes[SL_GROUP_FIRST_TERM];
  int end = at + terms[group].kind_bytes[SL_GROUP_TERM_COUNT];
  int count = 0;
  while (at < end) {
    if (terms[at].type != SL_TERM_TYPE) return syntax_error(MESSAGE_EXPECTED_TYPE);
    uint32_t type = terms[at++].value & 0xFF;
    if (at < end && is_name(terms[at])) ++at;
    uint32_t dimensions = 0;
    while (at < end && terms[at].type == SL_TERM_SUBSCRIPT && terms[at].kind_bytes[SL_GROUP_TERM_COUNT] == 0) {
      if (++dimensions > VP_MAX_AXES) return syntax_error(MESSAGE_TOO_MANY_DIMENSIONS);
      ++at;
    }
    if (count + 1 >= capacity) return ERROR_OVERFLOW;
    list[count++] = vp_term_s{type, dimensions};
    if (at == end) break;
    if (terms[at].type != SL_TERM_NEXT || terms[at].value != SL_NEXT_COMMA)
      return syntax_error(MESSAGE_EXPECTED_PARAMETER);
    if (++at == end) return syntax_error(MESSAGE_EXPECTED_NAME);
  }
  list[count] = vp_term_s{0, 0};
  return count;
}

// ---- Functions ----

int script::process_declaration_define_function(const sl_term_s* terms, int statement) {
  variable_pool* pool = global_pool();
  if (terms == nullptr || pool == nullptr) return ERROR_PARAMETER;
  int index = static_cast<int>(terms[2].index);
  vp_entry_s* entry = pool->get_record(index);
  if (!is_name(terms[2]) || terms[2].kind == SL_SYMBOL_ATOM || entry == nullptr) {
    mb::internal("script::process_declaration_define_function", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  pool->set_line_defined(index, statement, 0);
  vp_term_s prototype[SL_MAX_TERMS + 1];
  int count = process_declaration_get_prototype_terms(terms, 3, prototype, SL_MAX_TERMS + 1);
  if (count < 0) return count;
  pool->set_type(index, static_cast<int>(terms[1].value & 0xFF), nullptr);
  int offset = pool->add_term_list(prototype, count);
  if (offset < 0) return offset;
  entry = pool->get_record(index);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_FUNCTION;
  entry->value.function = vp_function_value_s{-1, offset, count};
  return index;
}

// Step 3: a body for a new name, or for the prototype that came first.
int script::declare_function_body(int statement, const sl_term_s* terms) {
  variable_pool* pool = global_pool();
  int index = -1;
  if (terms[2].type == SL_TERM_UNDEFINED_SYMBOL) {
    index = process_declaration_define_function(terms, statement);
    if (index < 0) return index;
  } else {
    index = static_cast<int>(terms[2].index);
  }
  vp_entry_s* entry = pool->get_record(index);
  if (entry == nullptr) {
    mb::internal("script::process_declaration", 3, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int type = static_cast<int>(terms[1].value & 0xFF);
  bool is_function = (entry->class_word & VP_CLASS_MASK) == VP_CLASS_FUNCTION;
  if (!is_function || static_cast<int>(entry->native_type) != type) {
    char earlier[16];
    variable_pool::type_to_string(static_cast<int>(entry->native_type), earlier);
    int line = -1;
    if (entry->definition >= 0) get_map_source_info(entry->definition, &line, nullptr, nullptr);
    set_extended_error_data("[previously defined as '%s' at %d]", earlier, line + 1);
    return syntax_error(MESSAGE_DEFINITION_MISMATCH);
  }
  if (entry->value.function.first_statement < 0) {
    entry->value.function.first_statement = statement;
    return 0;
  }
  int line = -1;
  get_map_source_info(entry->value.function.first_statement, &line, nullptr, nullptr);
  set_extended_error_data("['%s' at %d]", entry->name, line + 1);
  return syntax_error(MESSAGE_BODY_DEFINED);
}

// ---- Variables ----

// A name already in the pool: where it was declared first.
int script::declare_report_existing(int statement, const sl_term_s* term, variable_pool* pool) {
  char name[VP_NAME_SIZE] = "";
  pool->get_variable_name(static_cast<int>(term->index), name);
  int first = pool->find(name);
  vp_entry_s* entry = first >= 0 ? pool->get_record(first) : nullptr;
  int line = -1;
  int file = -1;
  int here = -1;
  char path[SL_FILE_PATH_SIZE];
  if (entry == nullptr || entry->definition < 0 ||
      get_map_source_info(entry->definition, &line, path, &file) < 0 ||
      get_map_source_info(statement, nullptr, nullptr, &here) < 0) {
    set_extended_error_data("['%s']", name);
  } else if (file == here) {
    set_extended_error_data("['%s' at line %d]", name, line + 1);
  } else {
    set_extended_error_data("['%s' at line %d in %s]", name, line + 1, path);
  }
  return log_error(statement, syntax_error(MESSAGE_ALREADY_DEFINED));
}

// One new name with its brackets: 0 declared, 1 an error logged here, or a
// failure that ends the statement.
int script::declare_symbol(int statement, const sl_term_s* terms, int* position, variable_pool* pool) {
  const sl_term_s& term = terms[*position];
  int index = static_cast<int>(term.index);
  if (term.kind == SL_SYMBOL_ATOM) {
    // A name kept only as an atom gets its entry now.
    const char* name = atom_get_string_pointer(static_cast<int>(term.index));
    index = name ? pool->find(name) : ERROR_EOD;
    if (index < 0 && name) index = pool->add(name, VP_TYPE_ERROR);
  }
  if (index < 0 || pool->get_record(index) == nullptr) {
    mb::internal("script::process_declaration", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  pool->set_line_defined(index, statement, 0);
  vp_subscript_s shape{};
  int result = process_declaration_subscript(terms, position, &shape);
  if (result < 0) {
    log_error(statement, result);
    return 1;
  }
  int type = static_cast<int>(terms[1].value & 0xFF);
  pool->set_type(index, type, &shape);
  if (type == VP_TYPE_VOID) return 0;
  uint32_t storage = storage_class(type);
  if (storage == STORAGE_NOT_DECLARABLE) {
    mb::internal("script::process_declaration", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  vp_entry_s* entry = pool->get_record(index);
  if (shape.count > 0) return pool->create_array(entry, &shape);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | storage;
  return 0;
}

// Step 4: one declarator after another until the end of the statement.
int script::declare_variables(int statement, const sl_term_s* terms, variable_pool* pool) {
  int declared = 0;
  int errors = 0;
  int limit = top_end(terms);
  int at = 2;
  while (at < limit && terms[at].type != SL_TERM_EOS && terms[at].type != SL_TERM_END) {
    const sl_term_s& term = terms[at];
    if (term.type == SL_TERM_UNDEFINED_SYMBOL) {
      int result = declare_symbol(statement, terms, &at, pool);
      if (result < 0) return result;
      if (result == 0) {
        ++declared;
        result = process_declaration_next(terms, &at, 0);
        if (result == ERROR_EOD) break;
        if (result == 0) continue;
        log_error(statement, result);
      }
      ++errors;
      if (terms[at].type == SL_TERM_EOS) break;
      process_declaration_next(terms, &at, 1);
    } else if (term.type == SL_TERM_VARIABLE) {
      declare_report_existing(statement, &term, pool);
      ++errors;
      ++at;
      process_declaration_next(terms, &at, 1);
    } else {
      char kind[32];
      kind_name(term, kind, sizeof kind);
      set_extended_error_data("[found %s]", kind);
      log_error(statement, syntax_error(MESSAGE_DECLARATION_SYNTAX));
      ++errors;
      ++at;
    }
    if (terms[at].type == SL_TERM_NEXT) ++at;
  }
  // Step 5.
  if (errors) return DECLARATION_ERRORS_LOGGED;
  if (declared == 0) log_error(statement, syntax_error(MESSAGE_EXPECTED_NAME));
  return 0;
}

int script::process_declaration_is_plain(int statement) {
  const sl_statement_s* entry = program.epm.at(statement);
  const sl_term_s* terms = entry ? program.esm.at(entry->first_term) : nullptr;
  if (terms == nullptr || terms[0].type != SL_TERM_CONTROL || terms[1].type != SL_TERM_TYPE ||
      (terms[1].value & ~0xFFu) != SL_CODE_TYPE_FIRST)
    return 0;
  const int type = static_cast<int>(terms[1].value & 0xFF);
  if (type < VP_TYPE_BOOL || type > VP_TYPE_LAST || type == VP_TYPE_VOID || storage_class(type) == STORAGE_NOT_DECLARABLE)
    return 0;
  // Names with commas between them, the last followed by the statement's end.
  const int limit = top_end(terms);
  for (int at = 2; at < limit && at + 1 < SL_MAX_TERMS; at += 2) {
    if (terms[at].type != SL_TERM_UNDEFINED_SYMBOL || terms[at].kind == SL_SYMBOL_ATOM) return 0;
    if (is_end(terms[at + 1], SL_EOS_END)) return 1;
    if (terms[at + 1].type != SL_TERM_NEXT) return 0;
  }
  return 0;
}

int script::process_declaration_shapes(int statement, std::vector<sl_local_array_s>* arrays) {
  const sl_statement_s* entry = program.epm.at(statement);
  const sl_term_s* terms = entry ? program.esm.at(entry->first_term) : nullptr;
  if (terms == nullptr || arrays == nullptr || terms[0].type != SL_TERM_CONTROL || terms[1].type != SL_TERM_TYPE ||
      (terms[1].value & ~0xFFu) != SL_CODE_TYPE_FIRST)
    return 0;
  const int type = static_cast<int>(terms[1].value & 0xFF);
  if (type < VP_TYPE_BOOL || type > VP_TYPE_LAST || type == VP_TYPE_VOID || storage_class(type) == STORAGE_NOT_DECLARABLE)
    return 0;
  // Names, each with its brackets, with commas between them, the last
  // followed by the statement's end.
  const int limit = top_end(terms);
  for (int at = 2; at < limit && at + 1 < SL_MAX_TERMS;) {
    if (terms[at].type != SL_TERM_UNDEFINED_SYMBOL || terms[at].kind == SL_SYMBOL_ATOM) return 0;
    const int index = static_cast<int>(terms[at].index);
    sl_local_array_s array;
    if (process_declaration_subscript(terms, &at, &array.shape) < 0) return 0;
    if (array.shape.count > 0) {
      array.index = index;
      array.statement = statement;
      arrays->push_back(array);
    }
    if (at + 1 >= SL_MAX_TERMS) return 0;
    if (is_end(terms[at + 1], SL_EOS_END)) return 1;
    if (terms[at + 1].type != SL_TERM_NEXT) return 0;
    at += 2;
  }
  return 0;
}

int script::make_local_arrays(variable_pool* pool, const std::vector<sl_local_array_s>& arrays) {
  for (const sl_local_array_s& array : arrays) {
    vp_entry_s* entry = pool->get_record(array.index);
    vp_subscript_s shape = array.shape;
    const int result = entry != nullptr ? pool->create_array(entry, &shape) : ERROR_CONDITION;
    if (result < 0) {
      log_error(array.statement, result);
      return result | ERROR_REPORTED;
    }
  }
  return 0;
}

int script::process_declaration(int statement, variable_pool* pool) {
  const sl_statement_s* entry = program.epm.at(statement);
  const sl_term_s* terms = entry ? program.esm.at(entry->first_term) : nullptr;
  // Step 1.
  if (terms == nullptr || pool == nullptr || terms[0].type != SL_TERM_CONTROL || terms[1].type != SL_TERM_TYPE) {
    mb::internal("script::process_declaration", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int type = static_cast<int>(terms[1].value & 0xFF);
  if (type < VP_TYPE_STRUCT || type > VP_TYPE_LAST || (terms[1].value & ~0xFFu) != SL_CODE_TYPE_FIRST) {
    mb::internal("script::process_declaration", 1, ERROR_CONTEXT);
    return ERROR_CONTEXT;
  }
  if (type == VP_TYPE_STRUCT || type == VP_TYPE_CLASS) return 0;
  if (terms[2].type == SL_TERM_EOS || terms[2].type == SL_TERM_END) {
    log_error(statement, syntax_error(MESSAGE_EXPECTED_NAME));
    return 0;
  }
  // Steps 2 and 3.
  bool prototype = process_declaration_is_function_prototype(terms) != 0;
  if (prototype || process_declaration_is_function_declaration(terms)) {
    if (pool != global_pool()) return syntax_error(MESSAGE_FUNCTION_NOT_GLOBAL);
    if (!prototype) return declare_function_body(statement, terms);
    int index = process_declaration_define_function(terms, statement);
    return index < 0 ? index : 0;
  }
  return declare_variables(statement, terms, pool);
}
