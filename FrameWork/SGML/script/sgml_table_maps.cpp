// HTML Table Objects: one table of a document mapped into a grid of rows,
// cells and discrete columns; cells found by position, read as HTML or text
// with their properties; rows, columns, counts and widths; the table written
// as HTML, a table of cell texts or plain text, or back into its document.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace sgml_frame;

// The record behind an "HTML Table Object" handle: the map, and the document
// mapped from a text, which belongs to it (declared first, so it outlives
// the map that reads it).
struct html_table_object {
  static constexpr uint32_t SIZE_STAMP = 0x4854424Du;
  // Compared by find_table before it hands out the map; a record whose stamp differs is treated as
  // a bad handle.
  uint32_t size_stamp = SIZE_STAMP;
  // Stays null when the table is mapped from a handle: the map then reads a document that this
  // record does not own and does not free.
  std::unique_ptr<mapped_data> document;
  html_table_map map;
};

// Stands in this file because the record's type is defined here, and delete needs the full type to
// run the destructors of the map and the document. A null pointer is accepted and does nothing.
void sgml::free_table_object(html_table_object* object) { delete object; }

namespace {

// Returned by sk_html_table_map when its first parameter is neither a handle nor an ANSI string.
constexpr int HANDLE_OR_TEXT = static_cast<int>(0x80000FE7u);
// Recorded when the start line lies outside the document mapped from a handle.
constexpr int BAD_Y_INDEX = 87;
// Number of column positions sk_html_table_get_widths can hold: 0 through 511.
constexpr int WIDTH_SLOTS = 512;
// Largest int, standing for an end row or end column that the script did not give.
constexpr int END_DEFAULT = 2147483647;

// Turns a script handle into its map, or records BAD_HANDLE and returns null. Callers therefore
// only choose the empty value of their own return type. The map stays inside its record, so the
// pointer must not be freed or kept beyond the handle.
html_table_map* find_table(script* owner, void* handle) {
  auto* object =
      static_cast<html_table_object*>(owner->find_object(handle, static_cast<int>(sgml::SOT_TABLE_OBJECT)));
  if (object == nullptr || object->size_stamp != html_table_object::SIZE_STAMP) {
    owner->set_last_error(BAD_HANDLE);
    return nullptr;
  }
  return &object->map;
}

// Four words count as no value: 0 and the bit patterns of -1, -2 and -4. Note that -3 is not among
// them and counts as a value.
bool is_set(uint32_t word) { return word != 0 && word != 0xFFFFFFFFu && word != 0xFFFFFFFEu && word != 0xFFFFFFFCu; }

// The cell's place in the grid as the last error: (row << 16) | column.
void record_coordinates(script* owner, const map_entry_s& entry) {
  // The cast turns a negative place into a large number, so one comparison clamps both ends to
  // 0x7FFF. This keeps the sign bit clear, and the recorded number never looks like a failure
  // code. Row 2, column 5 gives 0x00020005.
  const uint32_t row = static_cast<uint32_t>(entry.y) > 0x7FFFu ? 0x7FFFu : static_cast<uint32_t>(entry.y);
  const uint32_t column = static_cast<uint32_t>(entry.x) > 0x7FFFu ? 0x7FFFu : static_cast<uint32_t>(entry.x);
  owner->set_last_error(static_cast<int>((row << 16) | column));
}

// Reads what follows the handle: an index, or a row and a column.
struct cell_address {
  // by_place tells which fields hold: row and column when it is true, index when it is false. The
  // unused ones stay at -1.
  int index = -1, row = -1, column = -1;
  bool by_place = false;
};

// The number of parameters decides the form of the address. A handle and 7 means entry 7; a
// handle, 2 and 5 means row 2, column 5. Values are not checked against the map here, since it has
// not been looked up yet.
int read_cell_address(script* owner, sp_call_s* call, void** handle, cell_address* at) {
  int n = 0, result = 0, first = 0;
  if ((result = owner->get_parameter(call, &n, handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &first)) < 0) return result;
  // The second value has been read by now; a further one means that it was a row rather than an
  // index.
  if (n < owner->get_parameter_count(call)) {
    at->by_place = true;
    at->row = first;
    if ((result = owner->get_parameter(call, &n, &at->column)) < 0) return result;
  } else {
    at->index = first;
  }
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// The first cell entry at a grid place, or the entry of an index: its
// index, or the failure with its text recorded.
int find_cell_or_index(script* owner, html_table_map* map, const cell_address& at) {
  if (at.by_place) {
    // Takes the first cell whose own place equals the one asked for. Row entries are skipped
    // although they carry a place too, and a place that is merely covered by another cell's span
    // does not match.
    for (int i = 0; i < map->entry_count(); ++i) {
      const map_entry_s& e = *map->entry(i);
      if ((e.token == tmap::HT_TD || e.token == tmap::HT_TH) && e.y == at.row && e.x == at.column) return i;
    }
    owner->set_last_error("%s", "Cell not found in map");
    owner->set_last_error(ERROR_EOD);
    return ERROR_EOD;
  }
  // The index counts all entries of the map, not only cells, so the index of a row entry is
  // accepted and its values are then read like a cell's.
  if (at.index < 0 || at.index >= map->entry_count()) {
    owner->set_last_error("%s", "Parameter 'index' is out of range");
    owner->set_last_error(ERROR_RANGE);
    return ERROR_RANGE;
  }
  return at.index;
}

// The first row entry of a row.
int find_row_entry(html_table_map* map, int row) {
  // Unlike find_cell_or_index this records no error; the callers test for a negative index and
  // report the missing row in their own return type.
  for (int i = 0; i < map->entry_count(); ++i) {
    const map_entry_s& e = *map->entry(i);
    if (e.token == tmap::HT_TR && e.y == row) return i;
  }
  return ERROR_EOD;
}

// The named texts of one entry, as the cell and row properties give them.
int write_entry_properties(script* owner, sp_call_s* call, html_table_map* map, const map_entry_s& e) {
  // Collects the pairs first and writes them at the end, so their order in the script's list is
  // the order of the calls below. Texts are copied into strings, because the conversion buffers
  // live only inside the lambdas; the keys are literals and may stay pointers.
  sgml_element& element = map->get_access()->element;
  std::vector<std::pair<const char*, std::string>> values;
  // Leaves the key out altogether when the text is missing or empty, so a script finds only the
  // attributes that have a text.
  auto text = [&](const char* key, int32_t offset) {
    const char* t = map->cell_string(offset);
    if (t != nullptr && t[0] != 0) values.emplace_back(key, t);
  };
  // Converts a property word with the element's own tables; the token says which property the word
  // belongs to. Unset words add no key.
  auto property = [&](const char* key, uint32_t word, uint32_t token) {
    if (!is_set(word)) return;
    char buffer[256] = "";
    element.pv_to_string(word, buffer, sizeof buffer, token);
    values.emplace_back(key, buffer);
  };
  // For numeric values such as widths and spans, which need no token to be put into text.
  auto value = [&](const char* key, uint32_t word) {
    if (!is_set(word)) return;
    char buffer[256] = "";
    xString::pvalue_to_string(word, buffer);
    values.emplace_back(key, buffer);
  };
  // Written whatever the value, so places and spans appear even when they are zero or negative.
  auto number = [&](const char* key, int value) { values.emplace_back(key, std::to_string(value)); };
  auto word = [&](const char* key, uint32_t value) {
    // "0x", eight digits and the closing zero take 11 of the 16 bytes.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    values.emplace_back(key, buffer);
  };
  const table_cell_s& c = e.cell;
  text("BackgroundColor", c.background_color);
  text("CLASS", c.class_name);
  property("TextAlign", c.text_align, tmap::HP_TEXT_ALIGN);
  text("TITLE", c.title);
  property("VerticalAlign", c.vertical_align, tmap::HP_VERTICAL_ALIGN);
  value("Width", c.width);
  text("ABBR", c.abbr);
  text("AXIS", c.axis);
  text("ID", c.id);
  value("COLSPAN", c.colspan);
  text("HEADERS", c.headers);
  value("ROWSPAN", c.rowspan);
  property("SCOPE", c.scope, tmap::HA_SCOPE);
  // These come from the map's own grid fields; the COLSPAN and ROWSPAN keys above come from
  // separate fields and appear only when set.
  number("Position", c.c_p);
  number("ColumnSpan", c.c_s);
  number("RowSpan", c.r_s);
  word("ElementToken", e.token);
  char name[256] = "";
  element.token_to_element(e.token, name);
  values.emplace_back("Element", name);
  word("ControlFlags", e.flags);
  word("ContentFlags", e.cf_flags);
  word("StyleFlags", e.sf_flags);
  const std::pair<const char*, int> places[] = {{"t_sx", e.tag_sx},  {"t_sy", e.tag_sy},  {"t_ex", e.tag_ex},
                                                {"t_ey", e.tag_ey},  {"d_sx", e.data_sx}, {"d_sy", e.data_sy},
                                                {"d_ex", e.data_ex}, {"d_ey", e.data_ey}, {"c_x", e.x},
                                                {"c_y", e.y},        {"DiscretePosition", e.dcx}};
  for (const auto& [key, place] : places) number(key, place);
  for (const auto& [key, text_value] : values)
    if (owner->set_return_cluster_pair(call, key, text_value.c_str(), 0) < 0) break;
  return 0;
}

// A grid area: rows and columns given, ends included; a start row of -1 is
// the whole table.
int read_area(script* owner, sp_call_s* call, int* n, int area[4]) {
  // The order is start row, start column, end row, end column. With nothing given the area is -1,
  // -1 and twice END_DEFAULT, and it is for the caller to test for -1 and to check the limits.
  area[0] = area[1] = -1;
  area[2] = area[3] = END_DEFAULT;
  int result = read_optional_pair(owner, call, n, &area[0], &area[1]);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, n, &area[2])) < 0) return result;
  return owner->get_optional_parameter(call, n, &area[3]);
}

}  // namespace

// ---- Mapping ----

int sgml::sk_html_table_map(script* owner, sp_call_s* call) {
  // Maps one table from either a document handle or a text and returns a new handle for it. Here
  // -1 marks a start position left out, and what that means depends on the source, so the defaults
  // are filled in separately in the two branches below.
  int n = 0, result = 0, x = -1, y = -1;
  void* handle = nullptr;
  char* text = nullptr;
  // The type is tested before anything is read, because the first parameter may be of two kinds
  // and each needs its own reader.
  if (owner->is_base_type_handle(call, n)) {
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  } else if (owner->is_base_type_astring(call, n)) {
    if ((result = read_ansi_text(owner, call, &n, &text)) < 0) return result;
  } else {
    owner->set_parameter_error(n, "%s", "expected handle or ANSI string");
    return HANDLE_OR_TEXT;
  }
  if ((result = owner->get_optional_parameter(call, &n, &x)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &y)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Common exit for failures after the parameters are read: the script gets a null handle and
  // finds the reason in the last error. Failures while reading parameters are returned as errors
  // of the call instead.
  auto none = [&](int code, const char* message = nullptr) {
    if (message != nullptr) owner->set_last_error("%s", message);
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  // Held by a unique_ptr, so every early return below frees the record together with its document.
  // The non-throwing new lets a lack of memory be reported through none.
  std::unique_ptr<html_table_object> made(new (std::nothrow) html_table_object());
  if (!made) return none(ERROR_MEMORY);
  mapped_data* document = nullptr;
  if (text != nullptr) {
    // An offset alone reads the text from there on.
    if (x == -1) {
      // Without x the text is read from column 0 of line y, or from its very start when y is
      // missing as well.
      x = 0;
      if (y == -1) y = 0;
    } else if (y == -1) {
      // The sign is tested before the cast, which would turn a negative offset into a huge one. An
      // offset equal to the length is allowed and leaves an empty text.
      if (x < 0 || static_cast<size_t>(x) > std::strlen(text)) return none(ERROR_RANGE);
      // With "abc<table>" and an offset of 3, the pointer moves to "<table>" and mapping starts at
      // 0, 0. Positions reported later then count from that point, not from the start of the
      // script's text.
      text += x;
      x = y = 0;
    }
    made->document.reset(new (std::nothrow) mapped_data());
    if (!made->document) return none(ERROR_MEMORY);
    uint64_t flags = MD_MAP_COPY_TEXT;
    // The text becomes a document of the record's own, so both branches end with a mapped_data and
    // share the mapping code below.
    if ((result = made->document->map_string(text, &flags, nullptr)) < 0) return none(result);
    document = made->document.get();
  } else {
    if (x == -1) x = 0;
    if (y == -1) y = 0;
    const source_s source = source_document(owner, handle);
    // A handle known to be an SGML Object that could not be used reports its own failure; other
    // handles without a document fall to BAD_HANDLE below.
    if (source.kind == static_cast<int>(SOT_SGML_OBJECT) && source.object == nullptr) return none(source.failure);
    document = source.document;
    if (document == nullptr) return none(BAD_HANDLE);
    // Lines count from 0, so a y equal to the number of lines is already outside. This also
    // refuses an empty document.
    if (y < 0 || y >= document->get_total_lines()) return none(BAD_Y_INDEX, "Bad Y Index");
  }
  // The map must have its document before map_table can read from it.
  if ((result = made->map.set_mapped_data(document)) < 0) return none(result);
  if ((result = made->map.map_table(x, y, 0)) < 0) return none(result);
  // Ownership is given up only after registration has succeeded. If it fails, the unique_ptr still
  // holds the record and frees it; releasing first would leak it.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_TABLE_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

// ---- Cells and rows ----

int sgml::sk_html_table_find_cell(script* owner, sp_call_s* call) {
  int n = 0, result = 0, x = 0, y = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &x)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &y)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_value(call, "");
  int index = -1;
  // Both a failed search and a search that leaves the index negative mean that no cell was found
  // there; the index must be valid before entry() is called.
  if (map->find_map_cell_by_file_position(x, y, &index) < 0 || index < 0)
    return fail_with_code(owner, call, ERROR_EOD);
  // On success the last error holds the cell's grid place, so a script must judge success by the
  // return value and not by a last error of zero.
  record_coordinates(owner, *map->entry(index));
  return owner->set_return_value(call, index);
}

// Serves two script functions, told apart by the code: HTMLTableGetCell gives the cell as HTML,
// the other gives it as text.
int sgml::sk_html_table_get_cell_content(script* owner, uint32_t code, sp_call_s* call) {
  void* handle = nullptr;
  cell_address at;
  int result = read_cell_address(owner, call, &handle, &at);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_value(call, "");
  std::vector<char> content;
  // The buffer is allocated from the heap, and a failure there must become a script error rather
  // than an exception leaving the function.
  try {
    content.assign(CONTENT_SIZE, 0);
  } catch (...) {
    return fail_with_text(owner, call, ERROR_MEMORY);
  }
  const bool html = code == sgml_fn::HTMLTableGetCell;
  // The map does its own search by place or by index here, so find_cell_or_index is not used and
  // the failure code is the map's.
  if (at.by_place) {
    result = html ? map->get_cell_content_as_html(at.row, at.column, content.data(), CONTENT_SIZE)
                  : map->get_cell_content_as_text(at.row, at.column, content.data(), CONTENT_SIZE, nullptr);
  } else {
    result = html ? map->get_cell_content_as_html(at.index, content.data(), CONTENT_SIZE)
                  : map->get_cell_content_as_text(at.index, content.data(), CONTENT_SIZE, nullptr);
  }
  if (result < 0) return fail_with_text(owner, call, result);
  // Tells a script that asked by index where the cell stands; one that asked by place knows
  // already. It comes after the failure test, so a refused index does not reach entry().
  if (!at.by_place) record_coordinates(owner, *map->entry(at.index));
  return owner->set_return_value(call, content.data());
}

// An empty string can mean a cell without a class or a failed look-up; on failure the last error
// has been recorded by find_table or find_cell_or_index.
int sgml::sk_html_table_get_cell_class(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  cell_address at;
  int result = read_cell_address(owner, call, &handle, &at);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_value(call, "");
  const int index = find_cell_or_index(owner, map, at);
  if (index < 0) return owner->set_return_value(call, "");
  const char* name = map->cell_string(map->entry(index)->cell.class_name);
  return owner->set_return_value(call, name != nullptr ? name : "");
}

// Uses the same address forms as the class function but answers with a list, so failures give an
// empty list instead of an empty string.
int sgml::sk_html_table_get_cell_properties(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  cell_address at;
  int result = read_cell_address(owner, call, &handle, &at);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  const int index = find_cell_or_index(owner, map, at);
  if (index < 0) return owner->set_empty_cluster(call);
  return write_entry_properties(owner, call, map, *map->entry(index));
}

// The number is a row of the grid, not an entry index; find_row_entry turns the one into the
// other. With rows and cells mixed in the map, row 1 may well be entry 4.
int sgml::sk_html_table_get_row_class(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int row = 0;
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &row)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_value(call, "");
  const int index = find_row_entry(map, row);
  if (index < 0) return fail_with_text(owner, call, ERROR_EOD, "Row not found in map");
  const char* name = map->cell_string(map->entry(index)->cell.class_name);
  return owner->set_return_value(call, name != nullptr ? name : "");
}

int sgml::sk_html_table_get_row_properties(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int row = 0;
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &row)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  const int index = find_row_entry(map, row);
  if (index < 0) return fail_with_list(owner, call, BAD_HANDLE);
  // Row and cell properties share one writer, so a row also gets the cell keys that are always
  // written, such as Position and ColumnSpan.
  return write_entry_properties(owner, call, map, *map->entry(index));
}

int sgml::sk_html_table_get_row_pos(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  // The row entries are collected first because the table's row count must be given before its
  // first row is written.
  std::vector<int> rows;
  for (int i = 0; i < map->entry_count(); ++i)
    if (map->entry(i)->token == tmap::HT_TR) rows.push_back(i);
  if (rows.empty()) return fail_with_list(owner, call, ERROR_EOD, "No rows");
  // The 5 is the number of pairs written for each row below; a value added there must be counted
  // here.
  if ((result = owner->set_return_cluster_table_start(call, static_cast<int>(rows.size()), 5)) < 0) return result;
  for (size_t r = 0; r < rows.size(); ++r) {
    const map_entry_s& e = *map->entry(rows[r]);
    if ((result = owner->set_return_cluster_table_row_start(call, static_cast<int>(r))) < 0) return result;
    // rx is the running number of the row entry, starting at 0, and is not read from the entry's
    // own grid row. The other four give the start and end of its tag in the document.
    const std::pair<const char*, int> values[] = {
        {"rx", static_cast<int>(r)}, {"s_x", e.tag_sx}, {"s_y", e.tag_sy}, {"e_x", e.tag_ex}, {"e_y", e.tag_ey}};
    for (const auto& [key, value] : values)
      if ((result = owner->set_return_cluster_pair(call, key, value)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return owner->set_return_cluster_table_end(call);
}

// The places are the ones stored in the map when the table was mapped; nothing is read from the
// document here.
int sgml::sk_html_table_get_table_position(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  const std::pair<const char*, int> values[] = {
      {"s_x", map->t_sx}, {"s_y", map->t_sy}, {"e_x", map->t_ex}, {"e_y", map->t_ey}};
  for (const auto& [key, value] : values)
    if ((result = owner->set_return_cluster_pair(call, key, value)) < 0) return result;
  return 0;
}

// ---- Counts, columns and widths ----

int sgml::sk_html_table_get_count(script* owner, uint32_t code, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  // A bad handle gives -1, so it can be told from a table that has none of the things counted.
  if (map == nullptr) return owner->set_return_value(call, -1);
  using namespace sgml_fn;
  // Codes other than the three named fall through to the row count, so a new count function needs
  // its own case ahead of the last line.
  const int count = code == HTMLTableGetColumnCount     ? map->cols
                    : code == HTMLTableGetDiscreteCount ? map->column_count()
                    : code == HTMLTableGetMapCount      ? map->entry_count()
                                                        : map->rows;
  return owner->set_return_value(call, count);
}

// A discrete column is identified by its position and its span together, the span being 1 when
// left out. Position 2 with span 1 and position 2 with span 3 are therefore different questions.
int sgml::sk_html_table_get_column_props(script* owner, sp_call_s* call) {
  int n = 0, result = 0, column = 0, span = 1;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &column)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &span)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  // A negative column carries a discrete index in its low 16 bits and skips the search: -65534 is
  // 0xFFFF0002 and gives index 2. A plain -1 gives 65535, which passes only if there are that many
  // columns.
  const int index = column < 0 ? (column & 0xFFFF) : map->find_discrete_column(column, span);
  // Covers both a search that found nothing and an index taken straight from the script, so
  // column() gets a valid index.
  if (index < 0 || index >= map->column_count()) return fail_with_list(owner, call, ERROR_RANGE);
  const table_cell_s& c = *map->column(index);
  sgml_element& element = map->get_access()->element;
  std::vector<std::pair<const char*, std::string>> values;
  values.emplace_back("DiscreteIndex", std::to_string(index));
  values.emplace_back("ColumnPosition", std::to_string(c.c_p));
  values.emplace_back("ColumnSpan", std::to_string(c.c_s));
  for (const auto& [key, offset] : {std::pair{"background-color", c.background_color}, {"class", c.class_name}}) {
    const char* t = map->cell_string(offset);
    if (t != nullptr && t[0] != 0) values.emplace_back(key, t);
  }
  char buffer[256];
  for (const auto& [key, word, token] : {std::tuple{"text-align", c.text_align, tmap::HP_TEXT_ALIGN},
                                         {"vertical-align", c.vertical_align, tmap::HP_VERTICAL_ALIGN}}) {
    // The buffer is used again for each value; clearing it keeps an earlier text from showing
    // through if the conversion writes nothing. Unlike in the entry properties, these keys are
    // written even when their text is empty.
    buffer[0] = 0;
    element.pv_to_string(word, buffer, sizeof buffer, token);
    values.emplace_back(key, buffer);
  }
  buffer[0] = 0;
  xString::pvalue_to_string(c.width, buffer);
  values.emplace_back("width", buffer);
  std::snprintf(buffer, sizeof buffer, "0x%08X", c.flags);
  values.emplace_back("ContentFlags", buffer);
  values.emplace_back("CallerA", std::to_string(c.export_width));
  values.emplace_back("CallerB", "0");
  for (const auto& [key, text] : values)
    if ((result = owner->set_return_cluster_pair(call, key, text.c_str(), 0)) < 0) return result;
  return 0;
}

// Serves both width functions: widths are first gathered by column position and then written in
// that order, whatever order the map holds its columns in.
int sgml::sk_html_table_get_widths(script* owner, uint32_t code, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  uint32_t widths[WIDTH_SLOTS] = {};
  int count = 0;
  for (int i = 0; i < map->column_count(); ++i) {
    const table_cell_s& c = *map->column(i);
    // A column spanning several positions says nothing about the width of a single one, so only
    // spans of 1 are taken.
    if (c.c_s != 1) continue;
    // Columns past the array's end are not collected: the table is too wide.
    if (c.c_p < 0 || c.c_p >= WIDTH_SLOTS) return fail_with_list(owner, call, ERROR_OVERFLOW);
    widths[c.c_p] = c.width;
    ++count;
  }
  if (count == 0) return owner->set_empty_cluster(call);
  // Reads the first count slots. This matches the gathered columns when their positions run from 0
  // without gaps or repeats: positions 0, 1 and 2 give a count of 3 and slots 0 to 2.
  for (int i = 0; i < count; ++i) {
    // HTMLTableGetWidths gives each width as text; the other function gives the stored word
    // unchanged. The entries have no key, so a script goes by their order.
    if (code == sgml_fn::HTMLTableGetWidths) {
      char text[256] = "";
      xString::pvalue_to_string(widths[i], text);
      result = owner->set_return_cluster_pair(call, nullptr, text, 0);
    } else {
      result = owner->set_return_cluster_pair(call, nullptr, widths[i]);
    }
    if (result < 0) return result;
  }
  return 0;
}

// ---- Output ----

int sgml::sk_html_table_to_string(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  uint32_t options = 0;
  int area[4];
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &options)) < 0) return result;
  if ((result = read_area(owner, call, &n, area)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_value(call, "");
  // The area is read row first, but edit_area_s is filled column first. Rows 1 to 2 and columns 3
  // to 4 arrive as 1, 3, 2, 4 and are stored as 3, 1, 4, 2.
  const edit_area_s cells{area[1], area[0], area[3], area[2]};
  xStringPool pool;
  // A start row of -1 passes no area at all, so the defaults in the cells record are not used as
  // limits.
  result = map->map_write_table(&pool, static_cast<int>(options), area[0] == -1 ? nullptr : &cells, nullptr);
  // A successful write that produced nothing is reported as ERROR_EOD, so the script can tell it
  // from a result.
  if (result >= 0 && pool.get_pool_size() == 0) result = ERROR_EOD;
  if (result < 0) return fail_with_text(owner, call, result);
  pool.terminate();
  return owner->set_return_value(call, pool.get_string_pointer(0));
}

namespace {

// The cells of an area as unnamed texts, row by row; a place no cell starts
// on reads as the filler (empty, or the options' low byte).
int read_grid(script* owner, sp_call_s* call, html_table_map* map, bool html, const char* filler, int start_row,
              int start_column, int end_row, int end_column, char* content) {
  // Fills a return table that the caller has opened and will close. It returns 0 when every cell
  // is written and otherwise the first failure, which leaves the table open. The content buffer
  // must hold CONTENT_SIZE bytes and is overwritten by each cell.
  int result = 0;
  for (int row = start_row; row <= end_row; ++row) {
    // Rows of the result count from 0 whatever the area: with a start row of 3, grid row 3 becomes
    // row 0.
    if ((result = owner->set_return_cluster_table_row_start(call, row - start_row)) < 0) return result;
    for (int column = start_column; column <= end_column; ++column) {
      const int read = html ? map->get_cell_content_as_html(row, column, content, CONTENT_SIZE)
                            : map->get_cell_content_as_text(row, column, content, CONTENT_SIZE, nullptr);
      // Results fall into three classes by their top bits. With both highest bits set, as in
      // 0xC0000001, the read stops. With another value in the top byte, as in 0x81000000, the
      // place gets the filler. With a clear top byte, as in 0x00000120, the content is used.
      if ((static_cast<uint32_t>(read) & 0xC0000000u) == 0xC0000000u) return read;
      const char* text = content;
      if ((static_cast<uint32_t>(read) & 0xFF000000u) != 0) text = filler;
      if ((result = owner->set_return_cluster_pair(call, nullptr, text, 0)) < 0) return result;
    }
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return 0;
}

}  // namespace

// Works in four steps: settle the area, open the table, let read_grid fill it, then close it.
// Errors found before the table is opened give a recorded failure; later ones are returned as
// errors of the call.
int sgml::sk_html_table_to_table(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  uint32_t options = 0;
  int area[4];
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &options)) < 0) return result;
  if ((result = read_area(owner, call, &n, area)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_empty_cluster(call);
  // Names for the slots of the area, so setting them below changes the array itself.
  int& start_row = area[0];
  int& start_column = area[1];
  int& end_row = area[2];
  int& end_column = area[3];
  // The whole table is meant when the start column is -1. The ends are inclusive, hence the minus
  // one: 4 rows give 0 through 3.
  if (start_column == -1) {
    start_row = start_column = 0;
    end_row = map->rows - 1;
    end_column = map->cols - 1;
  } else {
    int failure = 0;
    // The checks run one after another and a later failure replaces an earlier one. In a table of
    // 10 rows, start row 12 with end row 12 sets the first code and then reports 0x87000005. An
    // end beyond the grid is refused, not clipped.
    if (start_row < 0 || start_row >= map->rows || start_row > end_row) failure = static_cast<int>(0x87000003u);
    if (start_column < 0 || start_column >= map->cols || start_column > end_column)
      failure = static_cast<int>(0x87000004u);
    if (end_row >= map->rows) failure = static_cast<int>(0x87000005u);
    if (end_column >= map->cols) failure = static_cast<int>(0x87000006u);
    if (failure != 0) return fail_with_list(owner, call, failure);
  }
  // Reached by a map without rows or columns, where the end computed above is -1. It gives an
  // empty list without an error.
  if (end_row < start_row || end_column < start_column) return owner->set_empty_cluster(call);
  std::vector<char> content;
  try {
    // One buffer serves all cells, so memory is asked for once and a shortage shows before the
    // table is opened.
    content.assign(CONTENT_SIZE, 0);
  } catch (...) {
    return fail_with_list(owner, call, ERROR_MEMORY);
  }
  // Both ends are included, so rows 2 through 4 make 3 rows.
  if ((result = owner->set_return_cluster_table_start(call, end_row - start_row + 1, end_column - start_column + 1)) <
      0)
    return result;
  const bool html = (options & 0x10000u) != 0;
  // The low byte of the options becomes a one-character text: 0x2D fills with "-", and 0 gives an
  // empty string. Bit 0x10000 above chooses HTML and does not touch that byte.
  const char filler[2] = {static_cast<char>(options & 0xFFu), 0};
  // The document does not change while its cells are read: a cell on the
  // line read for the last one reads it again from the loaded copy (a
  // filing may hold its tables on one line of megabytes).
  sgml_parse& parse = map->get_access()->parse;
  // The parser is shared with the other functions of this map, so its setting is remembered and
  // switched only if it was off. It is put back before the result is tested; otherwise a failed
  // read would leave the parser reusing a loaded line after the document has changed.
  const bool was_kept = (parse.get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0;
  if (!was_kept) parse.set_keep_loaded_line(1);
  result = read_grid(owner, call, map, html, filler, start_row, start_column, end_row, end_column, content.data());
  if (!was_kept) parse.set_keep_loaded_line(0);
  // Returning here skips the end of the table, which is written only when every row has been
  // completed.
  if (result != 0) return result;
  return owner->set_return_cluster_table_end(call);
}

// The export mode is handed to the map as given and defaults to the print image; no area can be
// chosen here, unlike in the string and table forms.
int sgml::sk_html_table_to_text(script* owner, sp_call_s* call) {
  int n = 0, result = 0, mode = MAP_EXPORT_MAKE_PRINT_IMAGE;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &mode)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_value(call, "");
  xStringPool pool;
  result = map->map_export_data(&pool, mode);
  // As in sk_html_table_to_string, an export that leaves the pool empty counts as a failure with
  // ERROR_EOD, not as an empty text.
  if (result >= 0 && pool.get_pool_size() == 0) result = ERROR_EOD;
  if (result < 0) return fail_with_text(owner, call, result);
  pool.terminate();
  return owner->set_return_value(call, pool.get_string_pointer(0));
}

int sgml::sk_html_table_write(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  html_table_map* map = find_table(owner, handle);
  if (map == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // This is the overload without a pool: its output goes into the document the map was made from,
  // not back to the script. The script gets the map's result as the return code, and a negative
  // one is recorded as well.
  result = map->map_write_table(0, 0);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}
