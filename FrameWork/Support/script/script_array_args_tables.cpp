// Raw bytes of script-function arguments (read and write pointers) and
// two-axis string arrays handed over as CSV text, tab-separated text or a
// table of pointers to the cell texts.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"

using array_args::entry_of;

namespace {

// The test against this is >=, made after each cell is appended, so the longest row accepted is
// 2097150 bytes, its separators and quotes counted and its line ending not.
constexpr size_t TABLE_LINE_LIMIT = 2097151;  // a table line stays below 2 MB
// Bits of the callers' flags argument, joined by or: 0x5 asks for a byte order mark and then a key
// line.
constexpr uint32_t TABLE_KEY_LINE = 0x1;
constexpr uint32_t TABLE_QUOTE_WHEN_NEEDED = 0x2;
constexpr uint32_t TABLE_BYTE_ORDER_MARK = 0x4;

// The byte count of an addressed array item: the text with its terminator
// for string arrays, the item for a full subscript, the whole array without.
int array_item_bytes(variable_pool* pool, int entry, vp_subscript_s* s, const void* pointer) {
  int type = pool->get_variable_native_type(entry);
  if (type == VP_TYPE_STRING) return static_cast<int>(std::strlen(static_cast<const char*>(pointer))) + 1;
  if (type == VP_TYPE_WSTRING) {
    const auto* text = static_cast<const char16_t*>(pointer);
    int length = 0;
    while (text[length] != 0) ++length;
    // Counted in bytes with the terminator: a two-unit text gives (2 + 1) * 2 = 6.
    return (length + 1) * 2;
  }
  // One subscript on a two-axis array is not a full one: it falls through to the pool, which sizes
  // what the partial subscript addresses.
  if (s->count > 0 && s->count == pool->get_array_axes(entry)) return variable_pool::get_type_size(type);
  return pool->get_array_item_size(entry, s);
}

}  // namespace

// ---- Read and write pointers ----

void* script::get_parameter_read_pointer(sp_call_s* call, int* n, int* size) {
  // Callers that need no size may pass null; the code below can then write *size without testing
  // it each time.
  int scratch = 0;
  if (size == nullptr) size = &scratch;
  if (call == nullptr || n == nullptr) {
    *size = ERROR_PARAMETER;
    return nullptr;
  }
  if (*n < 0 || *n >= SP_PARAMETER_SLOTS || call->parameter[*n].type == SP_TYPE_END) {
    set_parameter_error(n ? *n : 0, "expected parameter");
    *size = SP_ERROR_MISSING;
    return nullptr;
  }
  // The caller's index moves on as soon as the slot is known to exist, so a failure further down
  // still leaves *n at the next argument. Errors from here on must name slot_number, not *n.
  int slot_number = (*n)++;
  sp_parameter_s* slot = &call->parameter[slot_number];
  if ((slot->kind & SP_KIND_VARIABLE) && slot->pool != nullptr) {
    if (slot->kind & SP_KIND_UNADDRESSABLE) {
      set_parameter_error(slot_number, "internal error");
      *size = SP_ERROR_SUBSCRIPT;
      return nullptr;
    }
    int entry = entry_of(slot);
    // The pool calls take the address of this copy, so the slot's own subscript stays as the call
    // rule filled it.
    vp_subscript_s s = slot->subscript;
    void* pointer = nullptr;
    if (slot->pool->get_array_axes(entry) > 0) {
      pointer = slot->pool->get_array_item_pointer(entry, &s);
      if (pointer) *size = array_item_bytes(slot->pool, entry, &s, pointer);
    } else {
      pointer = slot->pool->get_value_pointer(entry, &s);
      if (pointer) *size = slot->pool->get_value_size(entry, &s);
    }
    if (pointer == nullptr) {
      set_parameter_error(slot_number, "unable to resolve variable to pointer");
      *size = SP_ERROR_SUBSCRIPT;
    }
    return pointer;
  }
  // No variable stands behind the slot, so the pointer leads to the value in the call record
  // itself, or to the text in the working pool. Nothing is copied: it must not be used after that
  // record or that pool text is gone.
  switch (slot->type) {
    case VP_BASE_INTEGER: *size = 8; return &slot->integer_value;
    case VP_BASE_DATE: *size = 8; return &slot->date_value;
    case VP_BASE_FLOAT: *size = 8; return &slot->float_value;
    case VP_BASE_HANDLE: *size = 8; return &slot->handle_value;
    case VP_BASE_ASTRING: {
      char* text = working_pool()->get_string_pointer(slot->string_index);
      *size = text ? static_cast<int>(std::strlen(text)) + 1 : 1;
      return text;
    }
    case VP_BASE_WSTRING: {
      char16_t* text = working_pool()->get_w_string_pointer(slot->string_index);
      int length = 0;
      while (text && text[length] != 0) ++length;
      *size = (length + 1) * 2;
      return text;
    }
    default:
      mb::internal("script::get_parameter_read_pointer", 1, ERROR_CONDITION);
      *size = ERROR_CONDITION;
      return nullptr;
  }
}

// A whole string or wstring array's storage is its texts' descriptors
// (offset, length, room): bytes written there would send a text's offset
// or length anywhere in memory, so the writers of bytes are refused it.
// Its elements, each a text, stay writable; its address stays readable
// through the storage pointer.
void* script::get_parameter_write_pointer(sp_call_s* call, int* n, int* size) {
  int scratch = 0;
  if (size == nullptr) size = &scratch;
  // Kept before the call below, which advances *n; the type check and its error message need the
  // slot that was just read.
  const int slot_number = n != nullptr ? *n : 0;
  void* const pointer = get_parameter_storage_pointer(call, n, size);
  if (pointer == nullptr) return nullptr;
  // Not null here: the storage pointer is only returned for a slot that passed this same test.
  const sp_parameter_s* slot = array_args::variable_slot(call, slot_number);
  const int type = slot->pool->get_variable_native_type(entry_of(slot));
  // All three parts are needed: a plain string variable has no axes and an element has a subscript
  // count above 0, and both stay writable.
  if ((type == VP_TYPE_STRING || type == VP_TYPE_WSTRING) && slot->subscript.count == 0 &&
      slot->pool->get_array_axes(entry_of(slot)) > 0) {
    set_parameter_error(slot_number, "incompatible data type");
    *size = SP_ERROR_TYPE;
    return nullptr;
  }
  return pointer;
}

// Unlike the read pointer this takes variables only, and it sizes an array without subscripts as
// its whole storage. get_parameter_write_pointer builds on it and adds its own refusal.
void* script::get_parameter_storage_pointer(sp_call_s* call, int* n, int* size) {
  int scratch = 0;
  if (size == nullptr) size = &scratch;
  *size = 0;
  if (call == nullptr || n == nullptr) return nullptr;
  if (*n < 0 || *n >= SP_PARAMETER_SLOTS || call->parameter[*n].type == SP_TYPE_END) {
    set_parameter_error(*n, "expected parameter");
    *size = SP_ERROR_MISSING;
    return nullptr;
  }
  // Tested before *n advances: an argument that is no variable leaves the index where it was, so
  // the caller can still read that slot another way.
  const sp_parameter_s* slot = array_args::variable_slot(call, *n);
  if (slot == nullptr) {
    set_parameter_error(*n, "expected variable as buffer");
    *size = SP_ERROR_TYPE;
    return nullptr;
  }
  int slot_number = (*n)++;
  if (slot->kind & SP_KIND_UNADDRESSABLE) return nullptr;
  int entry = entry_of(slot);
  vp_subscript_s s = slot->subscript;
  variable_pool* pool = slot->pool;
  void* pointer = nullptr;
  int axes = pool->get_array_axes(entry);
  if (axes > 0) {
    pointer = pool->get_array_item_pointer(entry, &s);
    int type = pool->get_variable_native_type(entry);
    if (s.count == 0) {
      // The item size times each axis's size, not its used elements as the tables count them:
      // 8-byte items in a 3 by 4 array give 8 * 3 * 4 = 96.
      int64_t bytes = variable_pool::get_type_size(type);
      for (int axis = 0; axis < axes; ++axis) bytes *= pool->array_get_axis_size(entry, axis);
      *size = static_cast<int>(bytes);
    } else if (pointer) {
      *size = array_item_bytes(pool, entry, &s, pointer);
    }
  } else {
    pointer = pool->get_value_pointer(entry, &s);
    if (pointer) *size = pool->get_value_size(entry, &s);
  }
  if (pointer == nullptr) {
    set_parameter_error(slot_number, "incompatible data type");
    *size = SP_ERROR_ADDRESS;
  }
  return pointer;
}

// ---- Tables ----

namespace {

// What the table writers need to visit each cell, filled by open_table: axis 0 gives the rows and
// axis 1 the columns.
struct table_walk_s {
  variable_pool* pool;
  int entry;
  int rows;
  int columns;
};

int open_table(const sp_call_s* call, int n, table_walk_s* walk) {
  const sp_parameter_s* slot = array_args::variable_slot(call, n);
  if (slot == nullptr) return SP_ERROR_MISSING;
  walk->pool = slot->pool;
  walk->entry = entry_of(slot);
  walk->rows = walk->pool->get_array_used_elements(walk->entry, 0);
  walk->columns = walk->pool->get_array_used_elements(walk->entry, 1);
  // A negative count is the pool's error code and goes back unchanged. A count of 0 is no error:
  // the table is then simply empty.
  if (walk->rows < 0) return walk->rows;
  if (walk->columns < 0) return walk->columns;
  return 0;
}

// Hands out the pointer the pool gives, without a copy. After a result of 0 or more *text is never
// null, but it may be a shared empty literal, so callers must not write through it.
int cell_text(const table_walk_s& walk, int row, int column, char** text) {
  vp_subscript_s s{};
  s.count = 2;
  s.index[0] = row;
  s.index[1] = column;
  int length = 0;
  *text = nullptr;
  int result = walk.pool->get_value(walk.entry, &s, text, &length);
  if (result >= 0 && *text == nullptr) *text = const_cast<char*>("");
  return result;
}

// A CSV cell is quoted unless quoting only where needed and nothing needs it;
// a line feed needs it too, or the row would split when read back.
bool needs_quotes(const char* text, bool when_needed) {
  return !when_needed || std::strpbrk(text, "\r\n\",") != nullptr;
}

// Appends one cell, with inner quotes doubled inside a quoted one: say "hi" becomes "say ""hi""".
// Outside CSV the text goes in unchanged.
void append_cell(std::string* line, const char* text, bool csv, bool when_needed) {
  if (!csv || !needs_quotes(text, when_needed)) {
    line->append(text);
    return;
  }
  line->push_back('"');
  for (const char* c = text; *c; ++c) {
    if (*c == '"') line->push_back('"');
    line->push_back(*c);
  }
  line->push_back('"');
}

int write_table(const table_walk_s& walk, xStringPool* out, uint32_t flags, bool csv) {
  bool when_needed = csv && (flags & TABLE_QUOTE_WHEN_NEEDED);
  const char* separator = csv ? "," : "\t";
  if (flags & TABLE_BYTE_ORDER_MARK) {
    int result = out->append_string("\xEF\xBB\xBF", 3);
    if (result < 0) return result;
  }
  std::string line;
  if (flags & TABLE_KEY_LINE) {
    bool named = false;
    for (int column = 0; column < walk.columns; ++column) {
      char key[VP_KEY_SIZE] = "";
      // A column whose name cannot be read counts as unnamed; its empty cell still goes in, so the
      // names after it stay above their own columns.
      if (walk.pool->array_key_get_name(walk.entry, 1, column, key) < 0) key[0] = 0;
      named |= key[0] != 0;
      if (column) line += separator;
      append_cell(&line, key, csv, when_needed);
    }
    // With no named column at all the line is dropped, so an array without keys does not start
    // with a line of bare separators.
    if (named) {
      int result = out->append_string(line.c_str(), static_cast<int>(line.size()));
      if (result >= 0) result = out->append_string_line_ending();
      if (result < 0) return result;
    }
  }
  for (int row = 0; row < walk.rows; ++row) {
    // Also drops the key line, which was built in the same string.
    line.clear();
    for (int column = 0; column < walk.columns; ++column) {
      char* text = nullptr;
      int result = cell_text(walk, row, column, &text);
      if (result < 0) return result;
      if (column) line += separator;
      append_cell(&line, text, csv, when_needed);
      if (line.size() >= TABLE_LINE_LIMIT) return ERROR_OVERFLOW;
    }
    int result = out->append_string(line.c_str(), static_cast<int>(line.size()));
    // Line endings go between rows, so the last row has none; the key line above is ended even
    // when no row follows.
    if (result >= 0 && row + 1 < walk.rows) result = out->append_string_line_ending();
    if (result < 0) return result;
  }
  return 0;
}

int table_into_pool(script* self, sp_call_s* call, int n, xStringPool* out, int* rows, int* columns,
                    uint32_t flags, bool csv) {
  if (out == nullptr) return ERROR_PARAMETER;
  table_walk_s walk{};
  int result = open_table(call, n, &walk);
  if (result < 0) {
    // Only a slot without a variable is reported as a parameter error here; other codes are just
    // returned.
    if (result == SP_ERROR_MISSING) self->set_parameter_error(n, "expected variable");
    return result;
  }
  result = write_table(walk, out, flags, csv);
  if (result < 0) return result;
  // Set on success alone: after an error the caller's counts are as they were.
  if (rows) *rows = walk.rows;
  if (columns) *columns = walk.columns;
  return 0;
}

}  // namespace

int script::get_parameter_as_csv_table(sp_call_s* call, int n, xStringPool* out, int* rows, int* columns,
                                       uint32_t flags) {
  return table_into_pool(this, call, n, out, rows, columns, flags, true);
}

int script::get_parameter_as_text_table(sp_call_s* call, int n, xStringPool* out, int* rows, int* columns,
                                        uint32_t flags) {
  // The quoting bit means nothing in tab-separated text and is masked out with any unknown bits.
  return table_into_pool(this, call, n, out, rows, columns, flags & (TABLE_KEY_LINE | TABLE_BYTE_ORDER_MARK),
                         false);
}

int script::get_parameter_as_pointer_table(sp_call_s* call, int n, mem_object* out, int* rows, int* columns,
                                           int leading) {
  // The block is allocated here, so the caller must hand over an object that holds none yet.
  if (out == nullptr || out->is_allocated()) {
    mb::internal("script::get_parameter_as_pointer_table", 1, ERROR_PARAMETER | 3);
    return ERROR_PARAMETER | 3;
  }
  table_walk_s walk{};
  if (open_table(call, n, &walk) < 0) {
    mb::internal("script::get_parameter_as_pointer_table", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (leading < 0) leading = 0;
  int64_t width = int64_t(leading) + walk.columns;
  // Worked in 64 bits, where two int counts summed and multiplied by a third cannot overflow; the
  // limit below, 134217727 cells, then makes the cast to int exact.
  int64_t count = width * walk.rows;
  if (count > INT32_MAX / 16) return ERROR_OVERFLOW;
  // An empty table still gets one cell, so the allocation is never asked for zero items.
  int result = out->alloc(sizeof(char*), "script", "gpapm", static_cast<int>(count > 0 ? count : 1));
  if (result < 0) return result;
  auto** cells = static_cast<char**>(out->get_pointer());
  for (int row = 0; row < walk.rows; ++row) {
    for (int column = 0; column < walk.columns; ++column) {
      char* text = nullptr;
      result = cell_text(walk, row, column, &text);
      if (result < 0) return result;
      // Each row starts with the leading cells, which this loop does not set. With leading 1 and 3
      // columns the width is 4, so row 2, column 1 lands in cell 2 * 4 + 1 + 1 = 10.
      cells[row * width + leading + column] = text;
    }
  }
  if (rows) *rows = walk.rows;
  if (columns) *columns = walk.columns;
  return 0;
}
